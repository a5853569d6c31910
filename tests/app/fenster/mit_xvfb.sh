#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb, on a free display number) and in a private D-Bus
# session, then ends both and every process the command left behind. The command's exit status
# is passed on.
#
#   mit_xvfb.sh [--bildschirm BREITExHOEHExTIEFE] BEFEHL [ARGUMENTE…]
#
# The command sees DISPLAY, XAUTHORITY and DBUS_SESSION_BUS_ADDRESS of its own; the
# accessibility bus is switched off so that no helper daemons outlive the session.
set -euo pipefail

bildschirm=1280x800x24
if [ "${1:-}" = --bildschirm ]; then
    bildschirm=$2
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "Aufruf: $0 [--bildschirm BxHxT] BEFEHL [ARGUMENTE…]" >&2
    exit 2
fi
for noetig in Xvfb xauth dbus-run-session setsid; do
    command -v "$noetig" >/dev/null || { echo "$0: $noetig fehlt" >&2; exit 2; }
done

ordner=$(mktemp -d "${TMPDIR:-/tmp}/quendrel-xvfb.XXXXXX")
xvfb_pid=
befehl_pid=

aufraeumen() {
    # The command runs as its own process group, so stragglers (web processes, a second
    # instance a test forgot) go with it.
    [ -n "$befehl_pid" ] && kill -KILL -- "-$befehl_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$ordner"
}
trap aufraeumen EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server accepts every cookie in its file whatever display it names; the client's entry
# needs the real number, which is known only once Xvfb runs.
keks=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$ordner/server.auth"
xauth -q -f "$ordner/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$keks"

Xvfb -displayfd 3 -auth "$ordner/server.auth" -nolisten tcp -screen 0 "$bildschirm" \
    3>"$ordner/nummer" >"$ordner/xvfb.log" 2>&1 &
xvfb_pid=$!

# Xvfb writes the display number once it accepts clients.
for _ in $(seq 1 200); do
    if grep -q '^[0-9][0-9]*$' "$ordner/nummer" 2>/dev/null; then break; fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "$0: Xvfb ist nicht gestartet:" >&2
        cat "$ordner/xvfb.log" >&2
        exit 2
    fi
    sleep 0.1
done
grep -q '^[0-9][0-9]*$' "$ordner/nummer" || { echo "$0: Xvfb antwortet nicht" >&2; exit 2; }
export DISPLAY=":$(cat "$ordner/nummer")"
export XAUTHORITY="$ordner/Xauthority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$keks"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export NO_AT_BRIDGE=1 GTK_A11Y=none

setsid dbus-run-session -- "$@" &
befehl_pid=$!
status=0
wait "$befehl_pid" || status=$?
exit "$status"
