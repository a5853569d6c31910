#!/usr/bin/env bash
# Installs on Debian 12 what Quendrel needs, and only what is missing, so repeated runs cost
# nothing. `run`: what building and running the program needs. `test`: that and every tool
# the tests use (Xvfb, Chromium and the page tests' node modules, the sanitizers' runtime,
# GoogleTest, Google Benchmark, and the Windows cross-build with Wine and NSIS).
# `deb`: what building the Debian package adds.
# Usage: tools/einrichten.sh run|deb|test
set -euo pipefail
cd "$(dirname "$0")/.."

zum_laufen=(
  g++ make cmake ninja-build pkg-config
  libsimdjson-dev libre2-dev libsqlite3-dev libserialport-dev libgtk-3-dev libwebkit2gtk-4.1-dev
  libayatana-appindicator3-dev librsvg2-common
)
zum_testen=(
  clang libclang-rt-14-dev libx11-dev libxtst-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus dbus-x11 at-spi2-core chromium nodejs
  g++-mingw-w64-x86-64-posix wine64 dpkg-dev unicode-data python3 tcl icoutils nsis
  desktop-file-utils appstream appstream-compose lintian man-db osslsigncode openssl
)

zum_verpacken=(dpkg-dev file)

case "${1:-}" in
  run) pakete=("${zum_laufen[@]}") ;;
  deb) pakete=("${zum_laufen[@]}" "${zum_verpacken[@]}") ;;
  test) pakete=("${zum_laufen[@]}" "${zum_testen[@]}" "${zum_verpacken[@]}") ;;
  *) echo "Aufruf: $0 run|deb|test" >&2; exit 2 ;;
esac

als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)

# A system update in the background holds apt's and dpkg's locks for minutes. apt-get then
# ends at once, naming the lock it could not get (a path, the same in every language); it is
# tried again every few seconds until the locks are free or QUENDREL_SPERRE_SEKUNDEN (default
# 600) have passed. Any other failure ends the script as before.
sperre_grenze=${QUENDREL_SPERRE_SEKUNDEN:-600}
sperre_takt=${QUENDREL_SPERRE_TAKT:-5}
apt_get() {
  local fehlertext gewartet=0 status
  fehlertext=$(mktemp)
  while :; do
    status=0
    DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get "$@" 2>"$fehlertext" || status=$?
    cat "$fehlertext" >&2
    if [ "$status" -eq 0 ] || ! grep -qE '/lock(-frontend)?([^[:alnum:]]|$)' "$fehlertext"; then
      rm -f "$fehlertext"
      return "$status"
    fi
    if [ "$gewartet" -ge "$sperre_grenze" ]; then
      echo "einrichten: die Paketverwaltung ist seit $gewartet s belegt (siehe oben);" \
        "bitte warten, bis das andere Programm fertig ist, und dann erneut starten." >&2
      rm -f "$fehlertext"
      return "$status"
    fi
    echo "einrichten: die Paketverwaltung ist belegt, neuer Versuch in $sperre_takt s" \
      "(noch bis zu $((sperre_grenze - gewartet)) s) …" >&2
    sleep "$sperre_takt"
    gewartet=$((gewartet + sperre_takt))
  done
}
installiere() {
  apt_get install -y --no-install-recommends "$@"
}

fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  apt_get update
  installiere "${fehlend[@]}"
fi

[ "$1" = test ] || exit 0

# npm is not a package of its own where Node.js comes from NodeSource.
command -v npm >/dev/null || installiere npm

if [ -f tests/frontend/package-lock.json ]; then
  (cd tests/frontend && { [ -d node_modules ] && [ node_modules -nt package-lock.json ] || npm ci --no-audit --no-fund; })
fi
