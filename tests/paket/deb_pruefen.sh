#!/usr/bin/env bash
# The Debian package on this machine: it names the libraries the programs need, apt installs
# it with them, the installed quendrel-status runs, and apt removes it without a trace.
# Needs root or sudo, as installing a package does.
set -euo pipefail
cd "$(dirname "$0")/../.."

paket=$(ls dist/quendrel_*_amd64.deb | sort -V | tail -n 1)
als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)
fehler() { echo "deb_pruefen: $*" >&2; exit 1; }

abhaengig=$(dpkg-deb -f "$paket" Depends)
for bibliothek in libgtk-3-0 libwebkit2gtk-4.1-0 libsimdjson libre2 libserialport0 \
    libayatana-appindicator3-1 librsvg2-common; do
  grep -q "$bibliothek" <<<"$abhaengig" || fehler "Depends nennt $bibliothek nicht: $abhaengig"
done

inhalt=$(dpkg-deb -c "$paket")
for datei in ./usr/bin/quendrel ./usr/bin/quendrel-status \
    ./usr/share/applications/de.quendrel.Quendrel.desktop \
    ./usr/share/icons/hicolor/48x48/apps/quendrel.png; do
  grep -q " $datei\$" <<<"$inhalt" || fehler "$datei fehlt im Paket"
done

heim=$(mktemp -d)
trap 'rm -rf "$heim"; "${als_root[@]}" apt-get remove -y quendrel >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y "./$paket"
grep -qx 'Exec="/usr/bin/quendrel"' /usr/share/applications/de.quendrel.Quendrel.desktop ||
  fehler "Exec zeigt nicht auf /usr/bin/quendrel"
mkdir -p "$heim/.claude/projects"
HOME="$heim" /usr/bin/quendrel-status --json | grep -q '"system":"linux"' ||
  fehler "quendrel-status aus dem Paket antwortet nicht"

DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get remove -y quendrel
[ ! -e /usr/bin/quendrel ] && [ ! -e /usr/bin/quendrel-status ] || fehler "nach dem Entfernen bleiben Programme"
echo "deb_pruefen: $paket installiert, läuft und ist wieder entfernt"
