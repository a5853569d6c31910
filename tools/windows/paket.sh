#!/usr/bin/env bash
# Makes the two Windows downloads from the built programs: a zip with both programs and the
# read-me texts, and an installer built with makensis. Called by the Windows build, which
# hands in its cmake, strip and makensis through CMAKE_COMMAND, STRIP and MAKENSIS. When
# QUENDREL_SIGN_PFX names a certificate, the programs, the installer and its uninstaller are
# signed (signieren.sh, which also reads QUENDREL_SIGN_PASS and QUENDREL_SIGN_TIMESTAMP).
#   paket.sh VERSION QUENDREL_EXE STATUS_EXE SYMBOL_ICO ARBEITSORDNER ZIEL_ZIP ZIEL_SETUP
# Each download is made in the work folder and then moved into place, so a failed run leaves
# no half-written file that a later build would take as done.
set -euo pipefail
if [ $# -ne 7 ]; then
  echo "Aufruf: $0 VERSION QUENDREL_EXE STATUS_EXE SYMBOL_ICO ARBEITSORDNER ZIEL_ZIP ZIEL_SETUP" >&2
  exit 2
fi
version=$1 programm=$2 status=$3 symbol=$4 arbeit=$5 ziel_zip=$6 ziel_setup=$7
quelle=$(cd "$(dirname "$0")/../../packaging/windows" && pwd)
signieren=$(cd "$(dirname "$0")" && pwd)/signieren.sh
cmake=${CMAKE_COMMAND:-cmake}
strip=${STRIP:-x86_64-w64-mingw32-strip}
makensis=${MAKENSIS:-makensis}

rm -rf "$arbeit"
mkdir -p "$arbeit/inhalt" "$(dirname "$ziel_zip")" "$(dirname "$ziel_setup")"
# The runtime's debug sections are of no use on a Windows machine and half the file.
"$strip" -o "$arbeit/inhalt/quendrel.exe" "$programm"
"$strip" -o "$arbeit/inhalt/quendrel-status.exe" "$status"
mit_signatur=()
if [ -n "${QUENDREL_SIGN_PFX:-}" ]; then
  "$signieren" "$arbeit/inhalt/quendrel.exe" "$arbeit/inhalt/quendrel-status.exe"
  # makensis signs the uninstaller before it goes into the installer, and then the installer.
  mit_signatur=("-DSIGNIEREN=$signieren")
fi
# Line ends and a byte-order mark that every Notepad reads as UTF-8.
for text in LIESMICH.txt README.txt; do
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$quelle/$text"; } > "$arbeit/inhalt/$text"
done

# A fixed time stamp inside the archive, so the same programs give the same zip.
(cd "$arbeit/inhalt" && "$cmake" -E tar cf "$arbeit/paket.zip" --format=zip \
  '--mtime=2000-01-01 00:00:00 UTC' quendrel.exe quendrel-status.exe LIESMICH.txt README.txt)

"$makensis" -V2 -WX -NOCD -INPUTCHARSET UTF8 "${mit_signatur[@]}" \
  "-DVERSION=$version" "-DQUELLE=$arbeit/inhalt" "-DSYMBOL=$symbol" \
  "-DAUSGABE=$arbeit/$(basename "$ziel_setup")" "$quelle/quendrel.nsi"

mv -f "$arbeit/paket.zip" "$ziel_zip"
mv -f "$arbeit/$(basename "$ziel_setup")" "$ziel_setup"
