#!/usr/bin/env bash
# `quendrel --help` and `--version` answer on standard output and end at once, before anything
# starts: no window (there is no display to open one on), no autostart entry, no first-start
# marker, no settings and no run of the claude tool (a stand-in on the search path notes any).
# Usage: sofort.sh <quendrel>            the Linux program
#        sofort.sh --wine <quendrel.exe> the Windows program under Wine
set -euo pipefail
wine=
if [ "$1" = --wine ]; then wine=$(cd "$(dirname "$0")/../../.." && pwd)/tools/windows/wine.sh; shift; fi
programm=$1
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler() { echo "sofort: $*" >&2; exit 1; }

heim="$arbeit/Jürgen"
mkdir -p "$heim" "$arbeit/konfig" "$arbeit/bin"
printf '#!/bin/sh\ntouch "%s/claude lief"\n' "$arbeit" >"$arbeit/bin/claude"
chmod +x "$arbeit/bin/claude"

lauf() {  # arguments…; sets aus
  local status=0
  if [ -z "$wine" ]; then
    aus=$(env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$heim" \
      XDG_CONFIG_HOME="$arbeit/konfig" PATH="$arbeit/bin:/usr/bin:/bin" \
      timeout 20 "$programm" "$@" 2>"$arbeit/fehler") || status=$?
  else
    # Wine sets USERPROFILE itself when a program starts; cmd hands ours on.
    aus=$(timeout 60 "$wine" cmd /c "set USERPROFILE=Z:${heim//\//\\}&& Z:${programm//\//\\} $*" \
      2>"$arbeit/fehler" | tr -d '\r') || status=$?
  fi
  [ "$status" -eq 0 ] || fehler "$* endet mit $status: $(cat "$arbeit/fehler")"
  [ -z "$wine" ] && [ -s "$arbeit/fehler" ] && fehler "$* schreibt auf stderr: $(cat "$arbeit/fehler")"
  return 0
}

version="quendrel $(sed -n 's/.*programmVersion = "\(.*\)";/\1/p' "$(dirname "$0")/../../../base/version.hpp")"
lauf --version
[ "$aus" = "$version" ] || fehler "--version: »$aus«"
lauf --hintergrund --version egal
[ "$aus" = "$version" ] || fehler "--version nach --hintergrund: »$aus«"
lauf --help
grep -q '^Aufruf: quendrel ' <<<"$aus" || fehler "--help: »$aus«"
grep -q -- '--hintergrund' <<<"$aus" || fehler "--help nennt --hintergrund nicht: »$aus«"
lauf --version --help
[ "$aus" = "$version" ] || fehler "das erste der beiden gilt: »$aus«"

[ ! -e "$arbeit/claude lief" ] || fehler "das claude-Programm wurde gestartet"
rest=$(find "$heim" "$arbeit/konfig" -mindepth 1)
[ -z "$rest" ] || fehler "angelegt: $rest"
echo "sofort: --help und --version antworten, ohne etwas zu starten"
