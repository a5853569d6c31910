#!/usr/bin/env bash
# quendrel-status must not report success when its output went nowhere: to a full disk, or to a
# closed standard output, each form exits non-zero and says so on standard error; to a file it
# writes the whole text and exits 0.
# Usage: status_schreibfehler.sh <program> [<runner>…]; with a runner (Wine) before it.
set -uo pipefail
programm=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/konfig" PATH=/usr/bin:/bin
fehlschlaege=0
falsch() {
  echo "FEHLER: $*" >&2
  fehlschlaege=$((fehlschlaege + 1))
}

for form in "" --json; do
  "$@" "$programm" $form >/dev/full 2>"$tmp/fehler"
  status=$?
  [ "$status" -ne 0 ] || falsch "${form:-lesbar} nach /dev/full endet mit 0"
  grep -q "quendrel-status:" "$tmp/fehler" || falsch "${form:-lesbar} nach /dev/full sagt nichts"

  "$@" "$programm" $form >&- 2>"$tmp/fehler"
  status=$?
  [ "$status" -ne 0 ] || falsch "${form:-lesbar} bei geschlossener Ausgabe endet mit 0"
  grep -q "quendrel-status:" "$tmp/fehler" || falsch "${form:-lesbar} bei geschlossener Ausgabe sagt nichts"

  "$@" "$programm" $form >"$tmp/aus" 2>"$tmp/fehler"
  status=$?
  [ "$status" -eq 0 ] || falsch "${form:-lesbar} in eine Datei endet mit $status: $(cat "$tmp/fehler")"
  [ -s "$tmp/aus" ] || falsch "${form:-lesbar} in eine Datei schreibt nichts"
done
exit $((fehlschlaege > 0))
