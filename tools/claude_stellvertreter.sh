# Sourced by the scripts that run the real program in a made-up home. Writes a stand-in for
# the claude tool into the folder given: logged in with the Max plan, 23 % of the 5-hour limit
# (reset in 2 h 14 min) and 41.5 % of the weekly one (reset in 3 days 14 h), counted from now.
#   claude_stellvertreter <bin folder>
claude_stellvertreter() {
    local sitzung woche
    sitzung=$(date -u -d '+134 minutes' +%Y-%m-%dT%H:%M:%SZ)
    woche=$(date -u -d '+3 days +14 hours' +%Y-%m-%dT%H:%M:%SZ)
    mkdir -p "$1"
    cat >"$1/claude" <<SKRIPT
#!/bin/sh
case "\$*" in
  "auth status --json") echo '{"loggedIn":true,"subscriptionType":"max"}' ;;
  -p*) echo '{"type":"system","usage_report":{"rate_limits":{"limits":[{"kind":"session","percent":23,"resets_at":"$sitzung"},{"kind":"weekly_all","percent":41.5,"resets_at":"$woche"}]}}}' ;;
esac
exit 0
SKRIPT
    chmod +x "$1/claude"
}
