#!/usr/bin/env bash
# Runs every fuzzer built in <build-dir>/tests/fuzz for <seconds> in total, each from its seeds
# in tests/fuzz/saat/<name> (copied, so the seeds stay as they are). Fails when one finds
# something; what it found is kept in <build-dir>/fuzz/funde.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <build-dir> <seconds>" >&2; exit 2; }
bau=$(cd "$1" && pwd)
sekunden=$2
quelle=$(cd "$(dirname "$0")" && pwd)

mapfile -t fuzzer < <(find "$bau/tests/fuzz" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
[ ${#fuzzer[@]} -gt 0 ] || { echo "no fuzzers in $bau/tests/fuzz" >&2; exit 1; }
je=$(( sekunden / ${#fuzzer[@]} ))
[ "$je" -ge 1 ] || je=1

funde="$bau/fuzz/funde"
mkdir -p "$funde"
fehler=0
for f in "${fuzzer[@]}"; do
  name=$(basename "$f" _fuzz)
  arbeit="$bau/fuzz/korpus/$name"
  mkdir -p "$arbeit"
  [ -d "$quelle/saat/$name" ] && cp -n "$quelle/saat/$name"/* "$arbeit"/ 2>/dev/null || true
  echo "== $name: $je s"
  if ! "$f" -max_total_time="$je" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$funde/$name-" "$arbeit" 2>"$bau/fuzz/$name.log"; then
    echo "!! $name found something; see $bau/fuzz/$name.log and $funde" >&2
    tail -n 40 "$bau/fuzz/$name.log" >&2
    fehler=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$bau/fuzz/$name.log" | tail -n 2
  fi
done
exit $fehler
