#!/usr/bin/env bash
# Runs the ledger benchmarks of a build and prints every figure beside its baseline:
#   bench/run.sh <build-dir>
# The corpora are made once and kept in $KORPUS (default <build-dir>/korpus; about 3 GB):
# "echt", >= 1 GB in 2,000 files with answers shaped as Claude Code writes them (several lines
# each, the output count growing, about 40 % of the bytes), for the first scan; "viele", 5,000
# files with 200,000 answers, for the steady turn and the summary; "unfertig", one file of 1 GB
# without a line feed. Their times are relative to when they were made, so they stay valid
# however old they get. The simulated days write and delete their own transcripts below
# $KORPUS/tage, the summary its new answers below $KORPUS/viele/summe-neu.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <build-dir>" >&2; exit 2; }
bau=$(cd "$1" && pwd)
korpus=${KORPUS:-$bau/korpus}
erzeuge="$bau/bench/quendrel-korpus"
messe="$bau/bench/quendrel-bench-ledger"

[ -f "$korpus/echt/jetzt.txt" ] || "$erzeuge" "$korpus/echt" --mb 1000 --dateien 2000 --echt --saat 1
[ -f "$korpus/viele/jetzt.txt" ] ||
  "$erzeuge" "$korpus/viele" --mb 1 --dateien 5000 --antworten 200000 --mager --saat 2

echo "== first scan (fresh process, page cache warm)"
"$messe" erster "$korpus/echt" 5
echo "== steady turn"
"$messe" ruhig "$korpus/viele" 200
echo "== the summary over the same ledger"
"$messe" summe "$korpus/viele" 200
echo "== a transcript whose one line never ends (1 GB)"
"$messe" unfertig "$korpus/unfertig" 1000
echo "== one answer on a line of 200 MiB (its peak memory)"
"$messe" riesig "$korpus/riesig" 200
"$messe" riesigtext "$korpus/riesig" 200
echo "== the history store: the first start taking in every day, with and without it"
"$bau/bench/quendrel-bench-verlauf" erster "$korpus/echt" 3
echo "== the history store: a year of day rows and the Verlauf view's 90 days"
"$bau/bench/quendrel-bench-verlauf" jahr 5
echo "== the ledger's memory over 60 simulated days"
"$messe" tage "$korpus" 60
