#!/usr/bin/env bash
# Which room of the application may include which, checked on the sources: the shells never
# reach each other, the application object or the tray; the tray knows no window and not the
# terminal's text; autostart and the shared window rules need only base/; base/ needs nothing
# above it. A break prints the offending lines and fails.
# Usage: raeume.sh <source folder>
set -euo pipefail
cd "$1"
status=0

# verbiete <folder> <pattern of forbidden includes> <why>
verbiete() {
  local treffer
  treffer=$(grep -rnE "^#include \"($2)" --include='*.cpp' --include='*.hpp' "$1" || true)
  if [ -n "$treffer" ]; then
    echo "$1 darf nicht einbinden ($3):" >&2
    echo "$treffer" >&2
    status=1
  fi
}

verbiete base 'app/|ledger/|limits/|display/' 'base/ liegt unter allem'
verbiete app/autostart 'app/(kern|tray|fenster)/|ledger/|limits/|display/' 'nur base/'
# The shared window rules: every file of fenster/ outside the two shells' folders.
for datei in app/fenster/*.cpp app/fenster/*.hpp; do
  verbiete "$datei" 'app/(kern|tray|autostart|fenster/gtk|fenster/win)/|ledger/|limits/|display/' 'nur base/'
done
verbiete app/fenster/gtk 'app/(kern|tray|autostart|fenster/win)/|ledger/|limits/|display/' 'die GTK-Schale kennt nur fenster/ und base/'
verbiete app/fenster/win 'app/(kern|tray|autostart|fenster/gtk)/|ledger/|limits/|display/' 'die Win32-Schale kennt nur fenster/ und base/'
verbiete app/tray 'app/(fenster|kern|autostart)/' 'der Tray kennt weder Fenster noch Terminaltext'
verbiete app/kern 'app/tray/|app/fenster/(gtk|win)/|app/fenster/(fenster_lauf|fenster_regeln|seite|seitenbruecke)' 'der Kern kennt vom Fenster nur sein Gesicht'
exit $status
