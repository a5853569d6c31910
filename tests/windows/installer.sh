#!/usr/bin/env bash
# The Windows downloads under Wine. The zip holds the two programs and the read-mes; the
# installer, run silently (twice, the second time over itself), puts the same files into the
# user's own programs folder, makes the Start-menu entry and registers its uninstaller for this
# user only. The uninstaller, started as Windows starts it, then leaves nothing but the user's
# first-start marker, the usage history and Run values that are not Quendrel's; it also takes
# the web view's profile that the program made. Installing over a running Quendrel ends it
# first: one that answers (the installed program itself, on a stand-in runtime that never
# finishes its page) ends itself when asked, one that no longer answers (the stand-in's call
# never returns) is ended by force after a few seconds, and a program of the same name in
# another folder is left running; uninstalling does the same.
# Usage: installer.sh VERSION SETUP.exe ZIP STANDIN_RUNTIME.dll STANDIN_PROGRAM.exe
set -euo pipefail
[ $# -eq 5 ] || {
  echo "Aufruf: $0 VERSION SETUP.exe ZIP STANDIN_RUNTIME.dll STANDIN_PROGRAM.exe" >&2
  exit 2
}
version=$1
setup=$(realpath "$2")
zip=$(realpath "$3")
falsche_laufzeit=$(realpath "$4")
stellvertreter=$(realpath "$5")
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
# A prefix of its own: this test writes the user's Run key, which other Windows tests use too.
export WINEPREFIX=${QUENDREL_INSTALLER_PREFIX:-$wurzel/build/wine-installer}
# No Linux menu entry for the shortcut the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cmake=${CMAKE_COMMAND:-cmake}

wine() { "$wurzel/tools/windows/wine.sh" "$@" </dev/null; }
winpfad() { wine winepath -w "$1" | tr -d '\r'; }
laeuft() { kill -0 "$1" 2>/dev/null; }
warte_bis() {  # up to 60 s for a command to succeed
  local i
  for i in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}
beendet() { status_von "$1" >/dev/null; }
# The exit status of the background process $1, once it has ended (up to 60 s).
status_von() {
  warte_bis bash -c "! kill -0 $1 2>/dev/null" || return 1
  local s=0
  wait "$1" || s=$?
  echo "$s"
}
umgebung() { wine cmd /c "echo %$1%" | tr -d '\r'; }
unixpfad() { wine winepath -u "$1" | tr -d '\r'; }
# "TYPE DATA" of a registry value; nothing when the value is missing.
wert() {
  { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
    sed -n "s/^    $2    \(REG_[A-Z_]*\)    \(.*\)\$/\1 \2/p"
}
fehlt() { ! wine reg query "$1" >/dev/null 2>&1; }

fehler=0
pruefe() {  # what is checked, then a command that must succeed
  local was=$1
  shift
  if "$@"; then echo "ok: $was"; else echo "FEHLER: $was"; fehler=$((fehler + 1)); fi
}
gleich() { [ "$1" = "$2" ] || { printf '  ist:      %s\n  erwartet: %s\n' "$1" "$2"; return 1; }; }
fehlt_datei() { [ ! -e "$1" ]; }
eintraege() { find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | LC_ALL=C sort; }
crlf_mit_bom() {
  [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')" = efbbbf ] && ! grep -qv $'\r$' "$1"
}

lauf='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
deinst='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendrel'
lokal_win=$(umgebung LOCALAPPDATA)
ordner_win="$lokal_win\\Programs\\Quendrel"
ordner=$(unixpfad "$ordner_win")
profil=$(unixpfad "$lokal_win\\Quendrel")
startmenue=$(unixpfad "$(umgebung APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
verknuepfung="$startmenue/Quendrel.lnk"
marke="$(unixpfad "$(umgebung USERPROFILE)")/.quendrel/app.json"
marke_inhalt='{"autostart":true,"erster_start":"2025-03-30T02:30:00+02:00"}'
# Shaped as the program writes it, but naming no program: Wine runs the Run key whenever the
# prefix's server starts, and this test starts nothing.
autostart='"C:\Nirgends\quendrel.exe" --hintergrund'

aufraeumen() {
  for p in "${hintergrund[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$ordner" "$profil" "$verknuepfung" "$(dirname "$marke")"
  wine reg delete "$deinst" /f >/dev/null 2>&1 || true
  for name in Quendrel Nachbar; do
    wine reg delete "$lauf" /v "$name" /f >/dev/null 2>&1 || true
  done
}
# Whatever an earlier run left, and at the end whatever this one leaves; then the prefix's
# processes are let end, so none holds on to the caller's output.
hintergrund=()
aufraeumen
tmp=$(mktemp -d)
trap 'aufraeumen; rm -rf "$tmp"; "$wineserver" -w' EXIT
inhalt=$'LIESMICH.txt\nREADME.txt\nquendrel-status.exe\nquendrel.exe'
pruefe "zip: the two programs and the read-mes" \
  gleich "$("$cmake" -E tar tf "$zip" | LC_ALL=C sort)" "$inhalt"
(cd "$tmp" && "$cmake" -E tar xf "$zip")
for text in LIESMICH.txt README.txt; do
  pruefe "zip: $text in UTF-8 with BOM and CRLF" crlf_mit_bom "$tmp/$text"
done

pruefe "installer asks for no elevation" \
  python3 "$wurzel/tests/windows/ressourcen.py" --installer "$setup"
pruefe "silent install" wine "$setup" /S
pruefe "silent install over the installed one" wine "$setup" /S
pruefe "install folder holds the zip's files and the uninstaller" \
  gleich "$(eintraege "$ordner")" "$inhalt"$'\nuninstall.exe'
for datei in quendrel.exe quendrel-status.exe LIESMICH.txt README.txt; do
  pruefe "installed $datei is the zip's" cmp -s "$ordner/$datei" "$tmp/$datei"
done
pruefe "Start-menu entry names the installed program" \
  grep -qaF "$ordner_win\\quendrel.exe" "$verknuepfung"
# The AppUserModelID that the installer writes into the entry's property store is not
# checked here: Wine's shell links take it and drop it (docs/windows.md, check list).
while IFS='|' read -r name erwartet; do
  pruefe "uninstall registration: $name" gleich "$(wert "$deinst" "$name")" "$erwartet"
done <<WERTE
DisplayName|REG_SZ Quendrel
DisplayVersion|REG_SZ $version
Publisher|REG_SZ Quendrel
UninstallString|REG_SZ "$ordner_win\\uninstall.exe"
InstallLocation|REG_SZ $ordner_win
NoModify|REG_DWORD 0x1
NoRepair|REG_DWORD 0x1
WERTE
pruefe "nothing registered for all users" \
  fehlt 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendrel'

# A later start (the marker is there), so the program switches no autostart on: Wine would
# start that value whenever the prefix's server starts.
mkdir -p "$(dirname "$marke")"
printf '%s' "$marke_inhalt" >"$marke"
mkdir -p "$tmp/laufzeit/EBWebView/x64"
cp "$falsche_laufzeit" "$tmp/laufzeit/EBWebView/x64/EmbeddedBrowserWebView.dll"
# Quendrel running as it does, its page still loading; with "haengt", its window no longer
# answers. The stand-in runtime notes that it was called, and whether the process ended
# itself ("gestartet.ende"). Started shown: hidden, it would make no web view to call it.
starte_quendrel() {
  rm -f "$tmp/gestartet" "$tmp/gestartet.ende"
  local haengt=()
  [ -z "${1:-}" ] || haengt=(QUENDREL_FALSCHE_WEBVIEW2_HAENGT=1)
  env "${haengt[@]}" WEBVIEW2_BROWSER_EXECUTABLE_FOLDER="$(winpfad "$tmp/laufzeit")" \
    QUENDREL_FALSCHE_WEBVIEW2_WARTET="$(winpfad "$tmp/gestartet")" \
    "$wurzel/tools/windows/wine.sh" "$ordner/quendrel.exe" </dev/null >/dev/null 2>&1 &
  hintergrund+=($!)
  warte_bis test -e "$tmp/gestartet"
}
selbst_beendet() { test -e "$tmp/gestartet.ende"; }
mit_gewalt_beendet() { test ! -e "$tmp/gestartet.ende"; }
# Another program under the same name in another folder.
mkdir -p "$tmp/anderswo"
cp "$stellvertreter" "$tmp/anderswo/quendrel.exe"
echo haengen >"$tmp/anderswo/plan"
"$wurzel/tools/windows/wine.sh" "$tmp/anderswo/quendrel.exe" </dev/null >/dev/null 2>&1 &
namensvetter=$!
hintergrund+=("$namensvetter")

pruefe "Quendrel runs from the install folder" starte_quendrel
quendrel_pid=${hintergrund[-1]}
pruefe "installing over it" wine "$setup" /S
pruefe "it has ended" gleich "$(status_von "$quendrel_pid")" 0
pruefe "ended itself when asked" selbst_beendet
pruefe "Quendrel runs and no longer answers" starte_quendrel haengt
quendrel_pid=${hintergrund[-1]}
pruefe "installing over it" wine "$setup" /S
pruefe "it has ended" beendet "$quendrel_pid"
pruefe "ended by force after the wait" mit_gewalt_beendet
pruefe "the program of the same name elsewhere still runs" laeuft "$namensvetter"
for datei in quendrel.exe quendrel-status.exe; do
  pruefe "installed $datei is the zip's after both" cmp -s "$ordner/$datei" "$tmp/$datei"
done

# What the program leaves once it has run: the marker, the web view's profile, and autostart
# switched on.
mkdir -p "$(dirname "$marke")" "$profil/WebView2/EBWebView/Default"
printf '%s' "$marke_inhalt" >"$marke"
printf 'x' >"$profil/WebView2/EBWebView/Default/Preferences"
wine reg add "$lauf" /v Quendrel /t REG_SZ /d "$autostart" /f >/dev/null
wine reg add "$lauf" /v Nachbar /t REG_SZ /d 'C:\Nachbar\nachbar.exe' /f >/dev/null
pruefe "Run value Quendrel set up" \
  gleich "$(wert "$lauf" Quendrel)" "REG_SZ $autostart"

deinstallierer=$(wert "$deinst" UninstallString | sed -n 's/^REG_SZ "\(.*\)"$/\1/p')
pruefe "Quendrel runs before uninstalling" starte_quendrel
quendrel_pid=${hintergrund[-1]}
pruefe "and made the stale Run value name itself" \
  gleich "$(wert "$lauf" Quendrel)" "REG_SZ \"$ordner_win\\quendrel.exe\" --hintergrund"
pruefe "silent uninstall" wine "$deinstallierer" /S
# The uninstaller hands over to a copy of itself in the temp folder and returns at once; that
# copy has finished when the prefix's last process has ended.
pruefe "uninstalling ended it" beendet "$quendrel_pid"
pruefe "as it ends itself" selbst_beendet
pruefe "and left the program of the same name" laeuft "$namensvetter"
kill "$namensvetter"
"$wineserver" -w

pruefe "install folder removed" fehlt_datei "$ordner"
pruefe "Start-menu entry removed" fehlt_datei "$verknuepfung"
pruefe "web view profile removed" fehlt_datei "$profil/WebView2"
# The usage history that the running Quendrel began beside it is the user's, and stays.
pruefe "only the usage history stays beside it" \
  bash -c '[ -z "$(find "$1" -mindepth 1 -maxdepth 1 ! -name "verlauf.sqlite*")" ]' _ "$profil"
pruefe "uninstall registration removed" fehlt "$deinst"
pruefe "Run value Quendrel removed" gleich "$(wert "$lauf" Quendrel)" ""
pruefe "other Run values kept" gleich "$(wert "$lauf" Nachbar)" 'REG_SZ C:\Nachbar\nachbar.exe'
pruefe "first-start marker kept as it was" gleich "$(cat "$marke" 2>/dev/null)" "$marke_inhalt"

echo "$fehler Fehler"
[ "$fehler" -eq 0 ]
