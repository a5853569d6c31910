#!/usr/bin/env bash
# `make install`'s step into a folder of the user's own: both programs, a desktop entry whose
# Exec is the installed program (quoted, as the path may hold spaces), the metainfo, the icons
# and the manual pages, each passing Debian's own checks; the metadata a software centre
# builds from it lists Quendrel; and `make uninstall`'s step takes it all away again, with
# the autostart entry of this copy and no other.
# Usage: installieren.sh <build folder>
set -euo pipefail
quelle=$(cd "$(dirname "$0")/../.." && pwd)
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
ziel="$arbeit/Jürgen Müller/.local"
cmake --install "$1" --prefix "$ziel" >/dev/null
cp "$1/install_manifest.txt" "$arbeit/installiert.txt"
fehler() { echo "installieren: $*" >&2; exit 1; }
# Each check passes only without any finding, hints included.
still() {  # description, command…
  local ausgabe
  ausgabe=$("${@:2}" 2>&1) || fehler "$1: $ausgabe"
  [ -z "$ausgabe" ] || fehler "$1: $ausgabe"
}

for datei in bin/quendrel bin/quendrel-status share/icons/hicolor/256x256/apps/quendrel.png \
    share/icons/hicolor/scalable/apps/quendrel.svg share/metainfo/de.quendrel.Quendrel.metainfo.xml \
    share/man/man1/quendrel.1.gz share/man/man1/quendrel-status.1.gz \
    share/man/de/man1/quendrel.1.gz share/man/de/man1/quendrel-status.1.gz \
    share/doc/quendrel/copyright share/doc/quendrel/changelog.gz; do
  [ -e "$ziel/$datei" ] || fehler "$datei fehlt"
done
eintrag="$ziel/share/applications/de.quendrel.Quendrel.desktop"
grep -qxF "Exec=\"$ziel/bin/quendrel\"" "$eintrag" || fehler "Exec falsch: $(grep ^Exec "$eintrag")"
still "desktop-file-validate" desktop-file-validate "$eintrag"
appstreamcli validate --no-net --strict "$ziel/share/metainfo/de.quendrel.Quendrel.metainfo.xml" \
  >"$arbeit/appstream" 2>&1 || fehler "appstreamcli validate: $(cat "$arbeit/appstream")"
for seite in "$ziel"/share/man/man1/*.1.gz "$ziel"/share/man/de/man1/*.1.gz; do
  # As lintian reads them: whatever man and groff warn about.
  warnungen=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$seite" 2>&1 >/dev/null)
  [ -z "$warnungen" ] || fehler "man $seite: $warnungen"
done
"$ziel/bin/quendrel-status" --version >/dev/null || fehler "das installierte quendrel-status läuft nicht"

# What a software centre's catalogue holds, composed from the installed files.
appstreamcli compose --no-net --prefix=/ --origin=quendrel --result-root="$arbeit/katalog" \
  --print-report=full "$ziel" >"$arbeit/compose" 2>&1 || fehler "compose: $(cat "$arbeit/compose")"
if grep -qE '^ *[EWI]: ' "$arbeit/compose"; then fehler "compose: $(cat "$arbeit/compose")"; fi
katalog=$(zcat "$arbeit/katalog/share/swcatalog/xml/quendrel.xml.gz")
for teil in '<id>de.quendrel.Quendrel</id>' '<launchable type="desktop-id">de.quendrel.Quendrel.desktop' \
    '<icon type="cached"' '<summary xml:lang="de">Verbrauchsanzeige für Claude Code</summary>'; do
  grep -qF "$teil" <<<"$katalog" || fehler "der Katalog nennt $teil nicht"
done

# Uninstalling: the autostart entry of this copy goes, one of another copy stays, and a list
# that names a file outside the prefix does not reach it.
export HOME="$arbeit/heim" XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/autostart"
autostart="$XDG_CONFIG_HOME/autostart/quendrel.desktop"
deinstallieren() {
  cp "$arbeit/installiert.txt" "$arbeit/liste.txt"
  printf '\n%s\n' "$arbeit/fremd" >>"$arbeit/liste.txt"
  touch "$arbeit/fremd"
  cmake -DMANIFEST="$arbeit/liste.txt" -DPREFIX="$ziel" -P "$quelle/packaging/deinstallieren.cmake" \
    >/dev/null
}
printf '[Desktop Entry]\nType=Application\nExec="/usr/bin/quendrel" --hintergrund\n' >"$autostart"
deinstallieren
[ -e "$autostart" ] || fehler "der Autostart-Eintrag einer anderen Kopie ist fort"
[ -e "$arbeit/fremd" ] || fehler "eine Datei außerhalb des Ziels ist fort"
[ ! -e "$ziel/bin/quendrel" ] || fehler "nach dem Deinstallieren bleibt bin/quendrel"

cmake --install "$1" --prefix "$ziel" >/dev/null
printf '[Desktop Entry]\nType=Application\nName=Quendrel\nExec="%s" --hintergrund\nIcon=quendrel\n' \
  "$ziel/bin/quendrel" >"$autostart"
deinstallieren
[ ! -e "$autostart" ] || fehler "der Autostart-Eintrag dieser Kopie bleibt"
rest=$(find "$ziel" ! -type d)
[ -z "$rest" ] || fehler "nach dem Deinstallieren bleibt: $rest"
[ ! -e "$ziel/share/doc/quendrel" ] || fehler "share/doc/quendrel bleibt"
