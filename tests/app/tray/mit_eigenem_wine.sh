#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own (build/wine-tray), whose server and
# desktop start here, on the caller's X server: the notification area is the desktop's, and
# the shared server's desktop may have been started by a test without a display, where it has
# none. The server is ended afterwards.
#   mit_eigenem_wine.sh PROGRAMM [ARGUMENTE…]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX=$wurzel/build/wine-tray
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap 'WINEPREFIX=$WINEPREFIX "$wineserver" -k </dev/null >/dev/null 2>&1 || true' EXIT
"$wurzel/tools/windows/wine.sh" "$@"
