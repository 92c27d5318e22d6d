#!/usr/bin/env bash
# The README's restart of the demo service, scripted: the service started on a
# configuration file, stopped, and started again on the same file listens on
# the same ports, so a client that read the file before answers again.
#
#   restart_keeps_ports.sh <pellmora-testservice>
set -euo pipefail
service_bin=$1
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
config=$work/configproject.ini
# Kept ports below the range the system hands out for outgoing connections and
# ephemeral listeners: while the service is down, a connection of another test
# running beside this one could otherwise take one of its ports.
base=$((10000 + RANDOM % 20000))
printf '[TestService]\nusercentre=%d\nmanage=%d\nproject=%d\nimport=%d\necho=%d\nstore=%d\n' \
  "$base" $((base + 1)) $((base + 2)) $((base + 3)) $((base + 4)) $((base + 5)) >"$config"

start() {
  : >"$work/log"
  "$service_bin" --config "$config" >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    grep -q '^demo user' "$work/log" && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
    sleep 0.05
  done
  echo "the service did not start" >&2
  exit 1
}
stop() {
  kill "$pid"
  wait "$pid" || true
  pid=
}
# The ports line and the client's user-centre and manage ports.
ports() {
  grep '^user-centre' "$work/log"
  grep -i '^port2\?=' "$config" | sort
}
# The user-centre answers a login at the address the client holds.
answers() {
  local port
  port=$(sed -n 's/^port=//Ip' "$config" | head -1)
  curl -s --max-time 5 -d 'TerminalSource=client&LoginName=demo&Password=x&Version=5.3.6' \
    "http://localhost:$port/qzucenter/login" | grep -q '"code"'
}

# A client logged in before the restart is still logged in after it: the
# project list answers its token.
login_token() {
  local port
  port=$(sed -n 's/^port=//Ip' "$config" | head -1)
  curl -s --max-time 5 -d 'TerminalSource=client&LoginName=demo&PasswordSalt=demo123&Version=5.3.6' \
    "http://localhost:$port/qzucenter/Login" | sed -n 's/.*"Token":"\([^"]*\)".*/\1/p'
}
list_code() {
  local port
  port=$(sed -n 's/^port=//Ip' "$config" | head -1)
  curl -s --max-time 5 -d "Token=$1&TerminalSource=client&LoginName=demo" \
    "http://localhost:$port/qzucenter/GetProjectList" | sed -n 's/.*"code":"\([^"]*\)".*/\1/p'
}

# A client's connection still open when the service stops: the service's
# side of it then lingers on the port while the service starts again.
hold_connection() {
  local port
  port=$(sed -n 's/^port=//Ip' "$config" | head -1)
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET /qzucenter/x HTTP/1.1\r\nHost: localhost\r\n\r\n' >&3
  sleep 0.2
}

start
first=$(ports)
answers || { echo "no answer before the restart" >&2; exit 1; }
token=$(login_token)
[ -n "$token" ] || { echo "no login" >&2; exit 1; }
before=$(list_code "$token")
hold_connection
stop
if answers; then
  echo "the stopped service still answers" >&2
  exit 1
fi
start
second=$(ports)
answers || { echo "no answer after the restart" >&2; exit 1; }
after=$(list_code "$token")
if [ "$before" != "$after" ] || [ "$(list_code nobody)" = "$after" ]; then
  echo "the session did not survive the restart: $before, then $after" >&2
  exit 1
fi
exec 3>&-
stop

if [ "$first" != "$second" ]; then
  printf 'ports changed:\n%s\n---\n%s\n' "$first" "$second" >&2
  exit 1
fi
echo "same ports and session after the restart ($before): $second"
