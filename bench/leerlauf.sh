#!/usr/bin/env bash
# What Quendrel costs while nothing happens: runs the real program under Xvfb in a private D-Bus
# session and a made-up home with a history of Claude Code transcripts (by default 5,000 files,
# 1 GB, made fresh by quendrel-korpus, so the first scan reads it all), a stand-in claude tool
# that reports a login and both limits, and no display. Each phase reads the CPU time of the
# program's whole process tree (the web processes and the tool runs included) over the given
# seconds, and its memory as the sum of the processes' proportional set sizes (PSS, so pages
# the processes share count once). The X server's own time is shown beside it, since drawing
# the window costs there too. One run gives every figure:
#   sichtbar      the window shown and idle
#   versteckt     closed, once it has been hidden long enough to give back its web view
#   wieder da     a second launch, until the window shows its figures again (milliseconds; the
#                 median of three, each after the view was given back)
#   hintergrund   started hidden, as at sign-in, after its first scan
#
#   bench/leerlauf.sh [--sekunden N] [--mb N] [--dateien N] [BUILD_ORDNER]
#
# Default: 60 seconds per phase, the program in build/release. QUENDREL_PROGRAMM names another
# program; QUENDREL_VORLAUF the seconds it is given to scan and load its page first (15);
# QUENDREL_FREIGABE the seconds the window stays hidden before the hidden phase is measured (35:
# the view goes after 30). CPU time is counted in the kernel's ticks of 10 ms for our processes
# only, so other work on the machine slows the run but hardly moves its figures.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
. "$wurzel/tools/claude_stellvertreter.sh"

titel=Quendrel

# The program and all its descendants, one line each: pid, name, CPU ticks (own and reaped
# children), PSS in kB.
baum() {
    local haupt=$1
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
        pss=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || true)
        # Fields after the name: state ppid … utime(12) stime(13) cutime(14) cstime(15).
        awk -v p="$p" -v pss="${pss:-0}" '{
            name = $0; sub(/^[^(]*\(/, "", name); sub(/\) .*$/, "", name)
            rest = $0; sub(/^.*\) /, "", rest); split(rest, f, " ")
            gsub(/ /, "_", name)
            print p, name, f[12] + f[13] + f[14] + f[15], pss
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

# CPU of the tree over `sekunden`, one line of figures named `phase`.
messe() {
    local phase=$1 haupt=$2 sekunden=$3 takt x0 x1
    takt=$(getconf CLK_TCK)
    baum "$haupt" >"$HOME/vorher"
    x0=$(xserver)
    sleep "$sekunden"
    baum "$haupt" >"$HOME/nachher"
    x1=$(xserver)
    awk -v takt="$takt" -v s="$sekunden" -v phase="$phase" -v x="$((${x1:-0} - ${x0:-0}))" '
        function prozent(ticks) { return sprintf("%.2f %%", 100 * ticks / takt / s) }
        FNR == NR { vorher[$1] = $3; next }
        { d = $3 - ($1 in vorher ? vorher[$1] : 0); summe += d; je[$2] += d }
        END {
            teile = ""
            for (n in je) teile = teile (teile == "" ? "" : ", ") n " " prozent(je[n])
            printf "%-12s %d s: %.2f s CPU = %s eines Kerns (%s); Xvfb %s\n",
                phase ":", s, summe / takt, prozent(summe), teile, prozent(x)
        }' "$HOME/vorher" "$HOME/nachher" >>"$HOME/ergebnis"
}

# The tree's memory now, in MiB of PSS, with each process's share.
speicher() {
    local phase=$1 haupt=$2
    baum "$haupt" | awk -v phase="$phase" '
        { summe += $4; je[$2] += $4; n[$2]++ }
        END {
            teile = ""
            for (p in je) teile = teile (teile == "" ? "" : ", ") p (n[p] > 1 ? " x" n[p] : "") \
                sprintf(" %.1f", je[p] / 1024)
            printf "%-12s %.1f MiB PSS, alle Prozesse (%s)\n", phase ":", summe / 1024, teile
        }' >>"$HOME/ergebnis"
}

# Inside the private X server and D-Bus session: every phase, lines of figures in $HOME/ergebnis.
if [ "${1:-}" = --innen ]; then
    sekunden=$2 vorlauf=$3 freigabe=$4 programm=$5 blick=$6
    vorlage=$HOME/vorlage.bilder

    "$programm" >"$HOME/programm.log" 2>&1 &
    haupt=$!
    sleep "$vorlauf"
    messe sichtbar "$haupt" "$sekunden"
    speicher sichtbar "$haupt"
    # A phase that cannot be measured says so, and the others still run.
    "$blick" vorlage "$titel" "$vorlage" || echo "vorlage:     kein Bild des Fensters" >>"$HOME/ergebnis"
    "$blick" schliessen "$titel" || echo "versteckt:   Fenster nicht geschlossen" >>"$HOME/ergebnis"
    sleep "$freigabe"
    messe versteckt "$haupt" "$sekunden"
    speicher versteckt "$haupt"
    # Shown again three times, each after the view was given back, since one launch alone
    # varies by some tens of milliseconds; the median is the figure.
    zeiten=()
    for runde in 1 2 3; do
        if [ "$runde" -gt 1 ]; then
            "$blick" schliessen "$titel" || break
            sleep "$freigabe"
        fi
        zeit=$("$blick" zeigen "$titel" "$vorlage" "$programm") || break
        zeiten+=("${zeit%% *}")
    done
    if [ ${#zeiten[@]} -eq 3 ]; then
        sortiert=$(printf '%s\n' "${zeiten[@]}" | sort -n | tr '\n' ' ')
        printf '%-12s %s ms vom zweiten Start bis zum Fenster mit seinen Zahlen (Median; alle: %sms)\n' \
            "wieder da:" "$(echo "$sortiert" | cut -d' ' -f2)" "$sortiert" >>"$HOME/ergebnis"
    else
        echo "wieder da:   nicht gemessen" >>"$HOME/ergebnis"
    fi
    kill -TERM "$haupt" 2>/dev/null || true
    wait "$haupt" 2>/dev/null || true

    "$programm" --hintergrund >"$HOME/programm2.log" 2>&1 &
    haupt=$!
    sleep "$vorlauf"
    messe hintergrund "$haupt" "$sekunden"
    speicher hintergrund "$haupt"
    kill -TERM "$haupt" 2>/dev/null || true
    wait "$haupt" 2>/dev/null || true
    exit 0
fi

sekunden=60
mb=1000
dateien=5000
vorlauf=${QUENDREL_VORLAUF:-15}
freigabe=${QUENDREL_FREIGABE:-35}
build=$wurzel/build/release
while [ $# -gt 0 ]; do
    case "$1" in
        --sekunden) sekunden=$2; shift ;;
        --mb) mb=$2; shift ;;
        --dateien) dateien=$2; shift ;;
        -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
        *) build=$1 ;;
    esac
    shift
done
programm=${QUENDREL_PROGRAMM:-$build/app/quendrel}
blick=$build/bench/quendrel-fensterzeit
korpus=$build/bench/quendrel-korpus
for noetig in "$programm" "$blick" "$korpus"; do
    [ -x "$noetig" ] || { echo "$0: $noetig fehlt – erst bauen" >&2; exit 1; }
done
programm=$(cd "$(dirname "$programm")" && pwd)/$(basename "$programm")

heim=$(mktemp -d "${TMPDIR:-/tmp}/quendrel-leerlauf.XXXXXX")
trap 'rm -rf "$heim"' EXIT
"$korpus" "$heim" --mb "$mb" --dateien "$dateien" --echt --saat 3 | sed 's/^/Verlauf: /'
mkdir -p "$heim/bin"
claude_stellvertreter "$heim/bin"
# The session's chatter (D-Bus, the web process) is shown only when the run failed. The screen
# is tall enough for the whole window, whose picture is taken.
HOME=$heim XDG_CONFIG_HOME=$heim/.config PATH=$heim/bin:$PATH \
    "$wurzel/tests/app/fenster/mit_xvfb.sh" --bildschirm 1280x1024x24 "$0" --innen "$sekunden" "$vorlauf" "$freigabe" \
    "$programm" "$blick" >"$heim/sitzung.log" 2>&1 || true
if [ -s "$heim/ergebnis" ]; then
    cat "$heim/ergebnis"
    [ "$(grep -c '^hintergrund:' "$heim/ergebnis")" -eq 2 ] || cat "$heim/sitzung.log" >&2
else
    echo "$0: kein Ergebnis" >&2
    cat "$heim/sitzung.log" "$heim/programm.log" >&2 2>/dev/null || true
    exit 1
fi
