#!/usr/bin/env bash
# Makes the README's screenshot of the dashboard. Runs Quendrel under Xvfb (through the
# window tests' harness) in a made-up home: a week of Claude Code transcripts in two projects
# and a stand-in for the claude tool that reports a login and both plan limits. Then saves the
# window as a PNG.
#
#   tools/bildschirmfoto.sh [BUILD_ORDNER] [ZIEL.png]
#
# Defaults: build/release and docs/dashboard.png. QUENDREL_PROGRAMM names another program to
# photograph instead of BUILD_ORDNER/app/quendrel.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
. "$wurzel/tools/claude_stellvertreter.sh"
build=${1:-$wurzel/build/release}
ziel=${2:-$wurzel/docs/dashboard.png}
programm=${QUENDREL_PROGRAMM:-$build/app/quendrel}
foto=$build/tests/app/fenster/gtk/fensterfoto
for datei in "$programm" "$foto"; do
    [ -x "$datei" ] || { echo "$0: $datei fehlt – erst bauen" >&2; exit 1; }
done

heim=$(mktemp -d "${TMPDIR:-/tmp}/quendrel-foto.XXXXXX")
trap 'rm -rf "$heim"' EXIT

# One usage line of a transcript: zeile NUMMER ZEIT PROJEKTORDNER MODELL EIN AUS CS CL
zeile() {
    printf '{"type":"assistant","timestamp":"%s","requestId":"req_%s","cwd":"%s",' "$2" "$1" "$3"
    printf '"message":{"id":"msg_%s","model":"%s","usage":{"input_tokens":%s,' "$1" "$4" "$5"
    printf '"output_tokens":%s,"cache_creation_input_tokens":%s,"cache_read_input_tokens":%s}}}\n' \
        "$6" "$7" "$8"
}

projekte=$heim/.claude/projects
mkdir -p "$projekte/webshop" "$projekte/quendrel"
nummer=0
for tag in 6 5 4 3 2 1; do
    for stunde in 09 11 14 16; do
        zeit=$(date -d "today -$tag days $stunde:20" +%Y-%m-%dT%H:%M:%S%:z)
        nummer=$((nummer + 1))
        zeile $nummer "$zeit" /home/anna/webshop claude-sonnet-4-5-20250929 \
            $((900 + tag * 40)) $((4000 + tag * 700)) $((12000 + tag * 900)) $((60000 + tag * 9000)) \
            >>"$projekte/webshop/sitzung.jsonl"
        nummer=$((nummer + 1))
        zeile $nummer "$zeit" /home/anna/quendrel claude-opus-4-1-20250805 \
            $((500 + tag * 30)) $((2500 + tag * 300)) $((8000 + tag * 600)) $((30000 + tag * 4000)) \
            >>"$projekte/quendrel/sitzung.jsonl"
    done
done
for minuten in 50 35 20 5; do
    zeit=$(date -d "-$minuten minutes" +%Y-%m-%dT%H:%M:%S%:z)
    nummer=$((nummer + 1))
    zeile $nummer "$zeit" /home/anna/quendrel claude-opus-4-1-20250805 1200 5200 14000 70000 \
        >>"$projekte/quendrel/sitzung.jsonl"
done

# The claude tool's three runs: status, usage and login.
mkdir -p "$heim/bin"
claude_stellvertreter "$heim/bin"

mkdir -p "$(dirname "$ziel")"
HOME=$heim XDG_CONFIG_HOME=$heim/.config PATH=$heim/bin:$PATH \
    "$wurzel/tests/app/fenster/mit_xvfb.sh" sh -c '"$1" & "$2" Quendrel "$3"' sh \
    "$programm" "$foto" "$ziel"
echo "$ziel"
