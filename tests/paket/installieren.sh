#!/usr/bin/env bash
# `make install`'s step into a folder of the user's own: both programs, a desktop entry whose
# Exec is the installed program (quoted, as the path may hold spaces), and the icons.
# Usage: installieren.sh <build folder>
set -euo pipefail
ziel=$(mktemp -d)/"Jürgen Müller/.local"
trap 'rm -rf "$(dirname "$(dirname "$ziel")")"' EXIT
cmake --install "$1" --prefix "$ziel" >/dev/null
fehler() { echo "installieren: $*" >&2; exit 1; }

for datei in bin/quendrel bin/quendrel-status share/icons/hicolor/256x256/apps/quendrel.png \
    share/icons/hicolor/scalable/apps/quendrel.svg; do
  [ -e "$ziel/$datei" ] || fehler "$datei fehlt"
done
eintrag="$ziel/share/applications/de.quendrel.Quendrel.desktop"
grep -qxF "Exec=\"$ziel/bin/quendrel\"" "$eintrag" || fehler "Exec falsch: $(grep ^Exec "$eintrag")"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$eintrag"; fi
"$ziel/bin/quendrel-status" --version >/dev/null || fehler "das installierte quendrel-status läuft nicht"
