#!/usr/bin/env bash
# Measures the results server under load on loopback: requests per second, failed replies
# and peak memory, straight to a release build of the server and through nginx as a cache
# (deploy/nginx, skipped when nginx is not installed). Every run is bounded and everything
# it starts is stopped when it ends.
#
#   bash scripts/load-test.sh            # 200000 requests over 8 connections
#   REQUESTS=50000 CONNECTIONS=16 bash scripts/load-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/results-server.sh
root="$PWD"

requests="${REQUESTS:-200000}"
connections="${CONNECTIONS:-8}"
today="${TODAY:-$(date +%F)}"

echo "== building (release server, load client)"
# Optimised like a package build; warnings stay warnings here (GCC 12 at -O3 reports
# false -Wrestrict ones).
[ -f build-load/build.ninja ] || cmake -S . -B build-load -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVARO_BUILD_TESTS=OFF -DVARO_BUILD_BENCH=OFF -DVARO_WERROR=OFF >/dev/null
cmake --build build-load --target varo-results-server >/dev/null
[ -f build/build.ninja ] || cmake --preset dev >/dev/null
cmake --build build --target varo-load >/dev/null
server="$root/build-load/src/varo-results-server"
load="$root/build/tests/load/varo-load"

work="$(mktemp -d "${TMPDIR:-/tmp}/varo-load-XXXXXX")"
# Run as root, nginx's workers drop to an unprivileged user: they must reach the folder.
chmod 755 "$work"
server_pid=""
nginx_pid=""
cleanup() {
  for pid in "$nginx_pid" "$server_pid"; do
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "$nginx_pid" "$server_pid"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

peak() { awk '/^VmHWM:/ { print $2 " KiB" }' "/proc/$1/status" 2>/dev/null || echo unknown; }
log_lines() { grep -c '^127\.0\.0\.1 "' "$work/server.log" || true; }

"$load" --write-draws "$work/Zahlen.txt" --today "$today"
start_results_server "$server" "$work/Zahlen.txt" "$today" "$work/server.log"
echo "== server on 127.0.0.1:$port, $(wc -l <"$work/Zahlen.txt") draws, today $today"

status=0
echo "== straight to the server: $requests requests over $connections connections (mix)"
"$load" --port "$port" --today "$today" --draws "$work/Zahlen.txt" --requests "$requests" \
  --connections "$connections" --pid "$server_pid" --seed 1 || status=1

nginx="$(command -v nginx || true)"
[ -z "$nginx" ] && [ -x /usr/sbin/nginx ] && nginx=/usr/sbin/nginx
if [ -z "$nginx" ]; then
  echo "== nginx is not installed (Debian package nginx-light): no run through the cache"
  exit "$status"
fi

proxy_port="$("$load" --free-port)"
mkdir "$work/nginx"
sed -e "s#@DIR@#$work/nginx#g" -e "s#@PORT@#$proxy_port#g" -e "s#@SERVER_PORT@#$port#g" \
  -e "s#@PROXY_CONF@#$root/deploy/nginx/varo-results-proxy.conf#g" \
  deploy/nginx/test/nginx.conf.in >"$work/nginx/nginx.conf"
"$nginx" -p "$work/nginx/" -c "$work/nginx/nginx.conf" -g 'daemon off;' 2>"$work/nginx/stderr.log" &
nginx_pid=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$proxy_port") 2>/dev/null && break
  sleep 0.05
done

# Each mix twice: the first pass fills the cache, the second finds it full.
through_cache() {
  local before
  before="$(log_lines)"
  "$load" --port "$proxy_port" --today "$today" --draws "$work/Zahlen.txt" \
    --requests "$requests" --connections "$connections" --passes 2 --pid "$server_pid" "$@" ||
    status=1
  sleep 0.2
  echo "requests that reached the server: $(($(log_lines) - before)) of $((2 * requests))"
}
echo "== through nginx on 127.0.0.1:$proxy_port: the same mix twice"
through_cache --seed 1
echo "== through nginx: the program's own queries only, twice"
through_cache --seed 2 --players
for worker in $(pgrep -P "$nginx_pid" || true); do
  echo "nginx process $worker peak memory (VmHWM): $(peak "$worker")"
done
exit "$status"
