#!/usr/bin/env bash
# What Quendrel costs while nothing happens: runs the real program under Xvfb in a private D-Bus
# session and a made-up home (no transcripts, a stand-in claude tool that reports a login and
# both limits, no display), lets it settle, and then reads the CPU time of its whole process
# tree (the web processes and the tool runs included) over the given number of seconds. The
# X server's own time is shown beside it, since drawing the window costs there too.
#
#   bench/leerlauf.sh [--sichtbar | --hintergrund] [--sekunden N] [BUILD_ORDNER]
#
# Default: both ways, one after the other (the window shown, then started with --hintergrund),
# 60 seconds each, the program in build/release. QUENDREL_PROGRAMM names another program;
# QUENDREL_VORLAUF the seconds it is given to start and load its page first (8).
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
. "$wurzel/tools/claude_stellvertreter.sh"

# Inside the private X server and D-Bus session: one run, one line of figures.
if [ "${1:-}" = --innen ]; then
    modus=$2 sekunden=$3 vorlauf=$4 programm=$5
    takt=$(getconf CLK_TCK)
    schalter=()
    [ "$modus" = hintergrund ] && schalter=(--hintergrund)
    "$programm" "${schalter[@]}" >"$HOME/programm.log" 2>&1 &
    haupt=$!

    # The program and all its descendants: pid, name and CPU ticks (own and reaped children).
    baum() {
        local -A kinder=()
        local stat p eltern
        for stat in /proc/[0-9]*/stat; do
            p=${stat#/proc/}
            p=${p%/stat}
            eltern=$(sed 's/.*) //' "$stat" 2>/dev/null | cut -d' ' -f2) || continue
            [ -n "$eltern" ] && kinder[$eltern]+=" $p"
        done
        local offen=("$haupt") alle=()
        while [ ${#offen[@]} -gt 0 ]; do
            p=${offen[0]}
            offen=("${offen[@]:1}")
            alle+=("$p")
            for k in ${kinder[$p]:-}; do offen+=("$k"); done
        done
        for p in "${alle[@]}"; do
            # Fields after the name: state ppid … utime(12) stime(13) cutime(14) cstime(15).
            awk -v p="$p" '{
                name = $0; sub(/^[^(]*\(/, "", name); sub(/\) .*$/, "", name)
                rest = $0; sub(/^.*\) /, "", rest); split(rest, f, " ")
                gsub(/ /, "_", name)
                print p, name, f[12] + f[13] + f[14] + f[15]
            }' "/proc/$p/stat" 2>/dev/null || true
        done
    }
    # The X server is the one started beside this session by mit_xvfb.sh: a child of its shell,
    # whose child in turn is the D-Bus session that runs this script.
    xserver() {
        local shell
        shell=$(awk '{sub(/^.*\) /, ""); print $2}' "/proc/$PPID/stat")
        for stat in /proc/[0-9]*/stat; do
            awk -v s="$shell" '{
                name = $0; sub(/^[^(]*\(/, "", name); sub(/\) .*$/, "", name)
                rest = $0; sub(/^.*\) /, "", rest); split(rest, f, " ")
                if (f[2] == s && name == "Xvfb") print f[12] + f[13]
            }' "$stat" 2>/dev/null || true
        done | head -n1
    }

    sleep "$vorlauf"
    baum >"$HOME/vorher"
    x0=$(xserver)
    sleep "$sekunden"
    baum >"$HOME/nachher"
    x1=$(xserver)
    kill -TERM "$haupt" 2>/dev/null || true

    awk -v takt="$takt" -v s="$sekunden" -v modus="$modus" -v x="$((${x1:-0} - ${x0:-0}))" '
        function prozent(ticks) { return sprintf("%.2f %%", 100 * ticks / takt / s) }
        FNR == NR { vorher[$1] = $3; next }
        { d = $3 - ($1 in vorher ? vorher[$1] : 0); summe += d; je[$2] += d }
        END {
            teile = ""
            for (n in je) teile = teile (teile == "" ? "" : ", ") n " " prozent(je[n])
            printf "%-11s %d s: %.2f s CPU = %s eines Kerns (%s); Xvfb %s\n",
                modus ":", s, summe / takt, prozent(summe), teile, prozent(x)
        }' "$HOME/vorher" "$HOME/nachher" >"$HOME/ergebnis"
    exit 0
fi

modi=(sichtbar hintergrund)
sekunden=60
vorlauf=${QUENDREL_VORLAUF:-8}
build=$wurzel/build/release
while [ $# -gt 0 ]; do
    case "$1" in
        --sichtbar) modi=(sichtbar) ;;
        --hintergrund) modi=(hintergrund) ;;
        --sekunden) sekunden=$2; shift ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) build=$1 ;;
    esac
    shift
done
programm=${QUENDREL_PROGRAMM:-$build/app/quendrel}
[ -x "$programm" ] || { echo "$0: $programm fehlt – erst bauen" >&2; exit 1; }
programm=$(cd "$(dirname "$programm")" && pwd)/$(basename "$programm")

for modus in "${modi[@]}"; do
    heim=$(mktemp -d "${TMPDIR:-/tmp}/quendrel-leerlauf.XXXXXX")
    mkdir -p "$heim/bin" "$heim/.claude/projects"
    claude_stellvertreter "$heim/bin"
    # The session's chatter (D-Bus, the web process) is shown only when the run failed.
    HOME=$heim XDG_CONFIG_HOME=$heim/.config PATH=$heim/bin:$PATH \
        "$wurzel/tests/app/fenster/mit_xvfb.sh" "$0" --innen "$modus" "$sekunden" "$vorlauf" \
        "$programm" >"$heim/sitzung.log" 2>&1 || true
    if [ -s "$heim/ergebnis" ]; then
        cat "$heim/ergebnis"
    else
        echo "$0: kein Ergebnis für $modus" >&2
        cat "$heim/sitzung.log" "$heim/programm.log" >&2 2>/dev/null || true
    fi
    rm -rf "$heim"
done
