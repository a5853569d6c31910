#!/usr/bin/env bash
# Renders the program's icon, quendrel.svg, into the PNG sizes the desktop and the Windows icon
# group use (packaging/symbole/quendrel-<size>.png). The PNGs are committed; run this again
# after changing the SVG. Uses rsvg-convert (librsvg2-bin) if present, else the thumbnailer of
# gdk-pixbuf, which comes with GTK.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p symbole
for groesse in 16 24 32 48 64 128 256; do
    ziel="symbole/quendrel-$groesse.png"
    if command -v rsvg-convert >/dev/null; then
        rsvg-convert -w "$groesse" -h "$groesse" -o "$ziel" quendrel.svg
    else
        gdk-pixbuf-thumbnailer -s "$groesse" quendrel.svg "$ziel"
    fi
done
