#!/usr/bin/env bash
# The Debian package on this machine: lintian finds nothing to say, its descriptions agree
# with the desktop entry, the metainfo and the manual pages, a software centre's catalogue
# lists it, it names the libraries the programs need, apt installs it with them, the
# installed quendrel-status runs, and apt purges it without a trace.
# Needs root or sudo, as installing a package does.
set -euo pipefail
cd "$(dirname "$0")/../.."

paket=$(ls dist/quendrel_*_amd64.deb | sort -V | tail -n 1)
als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)
fehler() { echo "deb_pruefen: $*" >&2; exit 1; }
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"; "${als_root[@]}" apt-get purge -y quendrel >/dev/null 2>&1 || true' EXIT

# Errors and warnings fail; what lintian only informs about is printed. Its note about being
# run as root is not a finding about the package.
lintian --fail-on error,warning --display-info "$paket" >"$arbeit/lintian" 2>&1 ||
  fehler "lintian: $(cat "$arbeit/lintian")"
grep -v '^running with root privileges' "$arbeit/lintian" || true

# One summary and one text, in English and in German, wherever the package describes itself.
dpkg-deb -x "$paket" "$arbeit/inhalt"
python3 - "$paket" "$arbeit/inhalt/usr/share" <<'PY' || fehler "die Beschreibungen weichen voneinander ab"
import configparser, gzip, re, subprocess, sys, xml.etree.ElementTree as ET
paket, share = sys.argv[1], sys.argv[2]
fehler = []
def gleich(was, a, b):
    if " ".join(a.split()) != " ".join(b.split()):
        fehler.append(f"{was}:\n  {a!r}\n  {b!r}")
kontrolle = subprocess.run(["dpkg-deb", "-f", paket, "Description"], capture_output=True,
                           text=True, check=True).stdout.rstrip("\n").split("\n")
deb_kurz = kontrolle[0]
deb_lang = [" ".join(absatz.split()) for absatz in
            "\n".join(" " if z.strip() == "." else z for z in kontrolle[1:]).split("\n \n")]
xml_ns = "{http://www.w3.org/XML/1998/namespace}lang"
meta = ET.parse(f"{share}/metainfo/de.quendrel.Quendrel.metainfo.xml").getroot()
kurz = {e.get(xml_ns, "en"): e.text for e in meta.findall("summary")}
lang_en = [" ".join(p.text.split()) for p in meta.find("description") if p.get(xml_ns) is None]
eintrag = configparser.ConfigParser(interpolation=None)
eintrag.optionxform = str
eintrag.read(f"{share}/applications/de.quendrel.Quendrel.desktop", encoding="utf-8")
desktop = eintrag["Desktop Entry"]
def man_name(pfad):
    text = gzip.open(pfad, "rt", encoding="utf-8").read()
    zeile = text.split("\n.SH ", 2)[1].split("\n")[1]
    return re.sub(r"^\S+ \\- ", "", zeile)
def gross(text):
    return text[:1].upper() + text[1:]
gleich("Paket und Metainfo", deb_kurz, kurz["en"])
gleich("Paket und Desktop-Eintrag", deb_kurz, desktop["Comment"])
gleich("Paket und Handbuchseite", deb_kurz, gross(man_name(f"{share}/man/man1/quendrel.1.gz")))
gleich("Metainfo und Desktop-Eintrag (de)", kurz["de"], desktop["Comment[de]"])
gleich("Metainfo und Handbuchseite (de)", kurz["de"],
       man_name(f"{share}/man/de/man1/quendrel.1.gz"))
gleich("Langtext von Paket und Metainfo", "\n".join(deb_lang), "\n".join(lang_en))
print("\n".join(fehler), file=sys.stderr)
sys.exit(1 if fehler else 0)
PY

# What a software centre lists, composed from the package's own files.
appstreamcli compose --no-net --origin=quendrel --result-root="$arbeit/katalog" \
  --print-report=full "$arbeit/inhalt" >"$arbeit/compose" 2>&1 ||
  fehler "compose: $(cat "$arbeit/compose")"
if grep -qE '^ *[EWI]: ' "$arbeit/compose"; then fehler "compose: $(cat "$arbeit/compose")"; fi
zcat "$arbeit/katalog/usr/share/swcatalog/xml/quendrel.xml.gz" | grep -qF '<id>de.quendrel.Quendrel</id>' ||
  fehler "der Katalog nennt Quendrel nicht"

abhaengig=$(dpkg-deb -f "$paket" Depends)
for bibliothek in libgtk-3-0 libwebkit2gtk-4.1-0 libsimdjson libre2 libserialport0 \
    libayatana-appindicator3-1 librsvg2-common; do
  grep -q "$bibliothek" <<<"$abhaengig" || fehler "Depends nennt $bibliothek nicht: $abhaengig"
done

inhalt=$(dpkg-deb -c "$paket")
for datei in ./usr/bin/quendrel ./usr/bin/quendrel-status \
    ./usr/share/applications/de.quendrel.Quendrel.desktop \
    ./usr/share/metainfo/de.quendrel.Quendrel.metainfo.xml \
    ./usr/share/man/man1/quendrel.1.gz ./usr/share/man/de/man1/quendrel.1.gz \
    ./usr/share/doc/quendrel/copyright ./usr/share/doc/quendrel/changelog.gz \
    ./usr/share/icons/hicolor/48x48/apps/quendrel.png; do
  grep -q " $datei\$" <<<"$inhalt" || fehler "$datei fehlt im Paket"
done
grep -q '^License: OFL-1.1$' "$arbeit/inhalt/usr/share/doc/quendrel/copyright" ||
  fehler "die copyright-Datei nennt die Lizenz der Schrift nicht"

heim="$arbeit/heim"
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y "./$paket"
grep -qx 'Exec="/usr/bin/quendrel"' /usr/share/applications/de.quendrel.Quendrel.desktop ||
  fehler "Exec zeigt nicht auf /usr/bin/quendrel"
mkdir -p "$heim/.claude/projects"
HOME="$heim" /usr/bin/quendrel-status --json | grep -q '"system":"linux"' ||
  fehler "quendrel-status aus dem Paket antwortet nicht"

DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get purge -y quendrel
rest=$(grep -v '/$' <<<"$inhalt" | awk '{print substr($6, 2)}' | while read -r datei; do
  [ ! -e "$datei" ] || echo "$datei"
done)
[ -z "$rest" ] || fehler "nach dem Entfernen bleibt: $rest"
[ ! -e /usr/share/doc/quendrel ] || fehler "nach dem Entfernen bleibt /usr/share/doc/quendrel"
echo "deb_pruefen: $paket prüft sauber, installiert, läuft und ist wieder entfernt"
