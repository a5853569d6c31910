"""Compares the two state lines: every member the same, except the clock text (a minute may
turn between the two runs), the autostart state (XDG entry against Run key), the system and
the places searched, which are each platform's paths."""
import json
import sys

linux = json.loads(sys.argv[1])
windows = json.loads(sys.argv[2].strip())
fehler = []
AUSGENOMMEN = {"uhr", "autostart", "system", "transkriptOrdner", "claudeSuchorte"}
if windows.get("system") != "windows":
    fehler.append(f'system: {windows.get("system")!r} statt "windows"')
if linux["heute"] == 0 or not linux["projekte"]:
    fehler.append("der Baum ergab keinen Verbrauch: " + sys.argv[1])
for name in sorted(set(linux) | set(windows)):
    if name in AUSGENOMMEN:
        continue
    if linux.get(name) != windows.get(name):
        fehler.append(f"{name}: Linux {linux.get(name)!r}, Windows {windows.get(name)!r}")
if fehler:
    print("\n".join(fehler))
    sys.exit(1)
print("gleich:", ", ".join(sorted(set(linux) - AUSGENOMMEN)))
