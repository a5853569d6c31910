#!/usr/bin/env bash
# tools/einrichten.sh while another program holds the package lock: it tries again until the
# lock is free, gives up with a clear message once its bound has passed, and does not retry
# other failures. apt-get, dpkg-query, sudo and sleep are stand-ins on the search path, so
# nothing is installed and no time passes.
set -euo pipefail
einrichten="$(cd "$(dirname "$0")/../.." && pwd)/tools/einrichten.sh"
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler() { echo "sperre: $*" >&2; exit 1; }

mkdir "$arbeit/bin"
printf '#!/bin/sh\nexit 1\n' >"$arbeit/bin/dpkg-query"  # nothing is installed
printf '#!/bin/sh\nexec "$@"\n' >"$arbeit/bin/sudo"
printf '#!/bin/sh\necho "sleep $*" >>"$PROTOKOLL"\n' >"$arbeit/bin/sleep"
# Held for the first $BELEGT calls; then `install` fails with $FEHLER, if set.
cat >"$arbeit/bin/apt-get" <<'SH'
#!/bin/sh
echo "apt-get $1" >>"$PROTOKOLL"
if [ "$(grep -c '^apt-get' "$PROTOKOLL")" -le "$BELEGT" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4711 (apt-get)" >&2
  exit 100
fi
if [ "$1" = install ] && [ -n "${FEHLER:-}" ]; then echo "E: $FEHLER" >&2; exit 100; fi
exit 0
SH
chmod +x "$arbeit"/bin/*

lauf() {  # belegt, fehler, grenze; sets status, protokoll and meldung
  : >"$arbeit/protokoll"
  status=0
  PATH="$arbeit/bin:$PATH" PROTOKOLL="$arbeit/protokoll" BELEGT=$1 FEHLER=$2 \
    QUENDREL_SPERRE_SEKUNDEN=$3 QUENDREL_SPERRE_TAKT=5 \
    bash "$einrichten" run >/dev/null 2>"$arbeit/meldung" || status=$?
  protokoll=$(tr '\n' ' ' <"$arbeit/protokoll")
  meldung=$(cat "$arbeit/meldung")
}

# Held for two tries, then free: update runs on the third, install after it.
lauf 2 "" 600
[ "$status" -eq 0 ] || fehler "nach der Sperre gescheitert ($status): $meldung"
[ "$protokoll" = "apt-get update sleep 5 apt-get update sleep 5 apt-get update apt-get install " ] ||
  fehler "Ablauf: $protokoll"
grep -q 'Paketverwaltung ist belegt, neuer Versuch in 5 s' <<<"$meldung" || fehler "Meldung: $meldung"

# Held longer than the bound: three tries at 0, 5 and 10 seconds, then a clear end.
lauf 99 "" 10
[ "$status" -eq 100 ] || fehler "trotz Sperre Status $status"
[ "$protokoll" = "apt-get update sleep 5 apt-get update sleep 5 apt-get update " ] ||
  fehler "Ablauf bei dauernder Sperre: $protokoll"
grep -q 'seit 10 s belegt' <<<"$meldung" || fehler "Meldung bei dauernder Sperre: $meldung"

# Another failure is not a lock: no second try.
lauf 0 "Unable to locate package libgtk-3-dev" 600
[ "$status" -eq 100 ] || fehler "ein Fehler gilt als Erfolg ($status)"
[ "$protokoll" = "apt-get update apt-get install " ] || fehler "Ablauf beim Fehler: $protokoll"
grep -q 'Unable to locate package' <<<"$meldung" || fehler "die Meldung von apt-get fehlt: $meldung"
echo "sperre: gewartet, begrenzt, und andere Fehler nicht wiederholt"
