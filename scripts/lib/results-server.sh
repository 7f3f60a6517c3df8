# Sourced by the measuring scripts: starts a results server and waits for its port.
#
# start_results_server SERVER DRAWS TODAY LOG
#   starts SERVER on a free loopback port with the draws file DRAWS and the day TODAY, its
#   log lines (one per request) going to LOG; sets server_pid and port, or prints the log
#   and exits 1 when the server does not start.
start_results_server() {
  local server="$1" draws="$2" today="$3" log="$4"
  "$server" --port 0 --today "$today" --draws "$draws" 2>"$log" &
  server_pid=$!
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")"
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "the server did not start:"; cat "$log"; exit 1; }
}
