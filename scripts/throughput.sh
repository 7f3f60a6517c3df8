#!/usr/bin/env bash
# Requests per second for one past week's reply on loopback, measured with wrk three ways:
# straight from a release build of the results server, from nginx serving the same bytes as
# a static file (the yardstick: about as fast as a small reply gets on this machine), and
# from the server behind the nginx cache of deploy/nginx. Prints the first and the last
# against the yardstick, and the CPU time the server and nginx spend per request. Exits 1
# when a ratio is below its floor (MIN_DIRECT, MIN_CACHE) unless NO_FAIL=1. Everything it
# starts is stopped when it ends.
#
#   bash scripts/throughput.sh                               # wrk -t2 -c50 -d10s each
#   DURATION=30s THREADS=2 CONNECTIONS=100 bash scripts/throughput.sh
#   MIN_DIRECT=0.8 MIN_CACHE=0.9 bash scripts/throughput.sh
#   NO_FAIL=1 SERVER=/path/varo-results-server LOADER=/path/varo-load bash scripts/throughput.sh
#
# BUILD_DIR is the release build folder (build-load); SERVER and LOADER name prebuilt
# binaries instead of building them; TODAY is the server's today (yyyy-mm-dd).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/results-server.sh
root="$PWD"

duration="${DURATION:-10s}"
threads="${THREADS:-2}"
connections="${CONNECTIONS:-50}"
min_direct="${MIN_DIRECT:-0.9}"
min_cache="${MIN_CACHE:-0.95}"
no_fail="${NO_FAIL:-0}"
today="${TODAY:-$(date +%F)}"
build_dir="${BUILD_DIR:-build-load}"

command -v wrk >/dev/null || { echo "wrk is not installed (Debian package wrk)"; exit 1; }
nginx="$(command -v nginx || true)"
[ -z "$nginx" ] && [ -x /usr/sbin/nginx ] && nginx=/usr/sbin/nginx
[ -n "$nginx" ] || { echo "nginx is not installed (Debian package nginx-light)"; exit 1; }

server="${SERVER:-}"
loader="${LOADER:-}"
if [ -z "$server" ]; then
  echo "== building the release server in $build_dir"
  # Optimised like a package build; warnings stay warnings here (GCC 12 at -O3 reports
  # false -Wrestrict ones).
  [ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DVARO_BUILD_TESTS=OFF -DVARO_BUILD_BENCH=OFF \
    -DVARO_WERROR=OFF >/dev/null
  cmake --build "$build_dir" --target varo-results-server >/dev/null
  server="$(cd "$build_dir" && pwd)/src/varo-results-server"
fi
if [ -z "$loader" ]; then
  echo "== building the load client in build"
  [ -f build/build.ninja ] || cmake --preset dev >/dev/null
  cmake --build build --target varo-load >/dev/null
  loader="$root/build/tests/load/varo-load"
fi
[ -x "$server" ] || { echo "no server at $server"; exit 1; }
[ -x "$loader" ] || { echo "no load client at $loader"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/varo-throughput-XXXXXX")"
# Run as root, nginx's workers drop to an unprivileged user: they must reach the folder.
chmod 755 "$work"
server_pid=""
static_pid=""
cache_pid=""
cleanup() {
  for pid in "$cache_pid" "$static_pid" "$server_pid"; do
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "$cache_pid" "$static_pid" "$server_pid"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# utime + stime in clock ticks, summed over the processes named; a process that is gone
# counts nothing. The process's line covers all its threads, the ended ones too.
cpu_ticks() {
  local total=0 pid line fields
  for pid in "$@"; do
    line="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
    # Fields from the third (state) on; the command name in parentheses may hold spaces.
    read -ra fields <<<"${line##*) }"
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}
# The worker processes of an nginx master; not its cache manager and loader, which do not
# answer requests.
nginx_workers() {
  local pid
  for pid in $(pgrep -P "$1" || true); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'worker process' && echo "$pid"
  done
  return 0
}
wait_for_port() {
  local pid="$1" port="$2" log="$3"
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "nothing listens on 127.0.0.1:$port:"
  cat "$log"
  exit 1
}
server_log_lines() { grep -c '^127\.0\.0\.1 "' "$work/server.log" || true; }

# The draw of the Monday four weeks back: long past, so the server has it and calls it
# final (a day in the cache).
datum="$(date -d "$today -$(($(date -d "$today" +%u) - 1 + 28)) days" +%Y%m%d)"
path="/zahlen/lotto_neu.asp?Programm=Varo&Datum=$datum"

"$loader" --write-draws "$work/Zahlen.txt" --today "$today"
# The server writes a line per request to stderr: to a file, as nginx writes its access log.
start_results_server "$server" "$work/Zahlen.txt" "$today" "$work/server.log"

code="$(curl -sS -o "$work/body" -D "$work/server.headers" -w '%{http_code}' \
  "http://127.0.0.1:$port$path")"
[ "$code" = 200 ] || { echo "the server answered $code to $path:"; cat "$work/body"; exit 1; }
echo "== server on 127.0.0.1:$port, today $today: $path -> 200, $(wc -c <"$work/body") bytes"

# nginx with the reply as a static file: the same body, type and Cache-Control.
mkdir -p "$work/static/root/zahlen"
cp "$work/body" "$work/static/root/zahlen/lotto_neu.asp"
chmod -R a+rX "$work/static"
content_type="$(sed -n 's/^[Cc]ontent-[Tt]ype: *\(.*\)\r$/\1/p' "$work/server.headers")"
cache_control="$(sed -n 's/^[Cc]ache-[Cc]ontrol: *\(.*\)\r$/\1/p' "$work/server.headers")"
cores="$(nproc)"
static_port="$("$loader" --free-port)"
cat >"$work/static/nginx.conf" <<EOF
daemon off;
# The server answers on every core; nginx gets them all too, one worker per core.
worker_processes $cores;
pid $work/static/nginx.pid;
error_log $work/static/error.log warn;

events {
    worker_connections 1024;
}

http {
    # One line per request, as the server writes.
    access_log $work/static/access.log;
    client_body_temp_path $work/static/client_body;
    proxy_temp_path $work/static/proxy_temp;
    fastcgi_temp_path $work/static/fastcgi_temp;
    uwsgi_temp_path $work/static/uwsgi_temp;
    scgi_temp_path $work/static/scgi_temp;
    # nginx's own defaults for files: no sendfile (Debian's "sendfile on; tcp_nopush on"
    # costs more than a read for a reply this small), no open file cache.
    sendfile off;
    types {}
    default_type "$content_type";
    etag off;

    server {
        listen 127.0.0.1:$static_port;
        server_name localhost;
        # As many requests on one connection as the server and the cache take.
        keepalive_requests 100000;
        location = /zahlen/lotto_neu.asp {
            root $work/static/root;
            add_header Cache-Control "$cache_control";
        }
    }
}
EOF
"$nginx" -p "$work/static/" -c "$work/static/nginx.conf" 2>"$work/static/stderr.log" &
static_pid=$!
wait_for_port "$static_pid" "$static_port" "$work/static/stderr.log"
curl -sS -o "$work/static.body" -D "$work/static.headers" "http://127.0.0.1:$static_port$path"
cmp -s "$work/body" "$work/static.body" ||
  { echo "the static file's reply differs from the server's"; exit 1; }

# The server behind the cache, with the deploy configuration; as many workers as above
# so that the cache and the static file get the same cores.
cache_port="$("$loader" --free-port)"
mkdir "$work/cache"
sed -e "s#@DIR@#$work/cache#g" -e "s#@PORT@#$cache_port#g" -e "s#@SERVER_PORT@#$port#g" \
  -e "s#@PROXY_CONF@#$root/deploy/nginx/varo-results-proxy.conf#g" \
  -e "s#^worker_processes .*#worker_processes $cores;#" \
  deploy/nginx/test/nginx.conf.in >"$work/cache/nginx.conf"
"$nginx" -p "$work/cache/" -c "$work/cache/nginx.conf" -g 'daemon off;' \
  2>"$work/cache/stderr.log" &
cache_pid=$!
wait_for_port "$cache_pid" "$cache_port" "$work/cache/stderr.log"
# The first request fills the cache; the second must be answered from it.
curl -sS -o /dev/null "http://127.0.0.1:$cache_port$path"
curl -sS -o "$work/cache.body" -D "$work/cache.headers" "http://127.0.0.1:$cache_port$path"
cmp -s "$work/body" "$work/cache.body" ||
  { echo "the cache's reply differs from the server's"; exit 1; }
grep -qi '^X-Cache-Status: HIT' "$work/cache.headers" ||
  { echo "the second request through the cache was no hit:"; cat "$work/cache.headers"; exit 1; }
echo "== reply header bytes: server $(wc -c <"$work/server.headers")," \
  "static $(wc -c <"$work/static.headers"), cache $(wc -c <"$work/cache.headers")"

# One wrk run against a port; sets rps, requests and us_per_request (CPU time of the
# processes named after the port, per request).
run_wrk() {
  local name="$1" url="$2"
  shift 2
  local out="$work/wrk-$name.txt" before after
  echo "== $name: wrk -t$threads -c$connections -d$duration $url"
  before="$(cpu_ticks "$@")"
  wrk -t"$threads" -c"$connections" -d"$duration" "$url" >"$out"
  after="$(cpu_ticks "$@")"
  sed 's/^/  /' "$out"
  rps="$(awk '/^Requests\/sec:/ { print $2 }' "$out")"
  requests="$(awk '/ requests in / { print $1 }' "$out")"
  if [ -z "$rps" ] || [ -z "$requests" ] || [ "$requests" -eq 0 ]; then
    echo "wrk reported no requests"
    exit 1
  fi
  # A figure of error replies compares nothing.
  if grep -q 'Non-2xx or 3xx responses' "$out"; then
    echo "$name answered with errors"
    exit 1
  fi
  us_per_request="$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v n="$requests" \
    'BEGIN { printf "%.1f", t * 1e6 / hz / n }')"
  echo "  CPU time per request: $us_per_request µs"
}

lines_before="$(server_log_lines)"
run_wrk server "http://127.0.0.1:$port$path" "$server_pid"
sleep 0.2
echo "  log lines the server wrote: $(($(server_log_lines) - lines_before))"
server_rps="$rps" server_us="$us_per_request"
sleep 1

# shellcheck disable=SC2046 # one pid a word
run_wrk static "http://127.0.0.1:$static_port$path" $(nginx_workers "$static_pid")
static_rps="$rps" static_us="$us_per_request"
sleep 1

lines_before="$(server_log_lines)"
# shellcheck disable=SC2046
run_wrk cache "http://127.0.0.1:$cache_port$path" $(nginx_workers "$cache_pid")
sleep 0.2
echo "  requests that reached the server: $(($(server_log_lines) - lines_before))"
cache_rps="$rps" cache_us="$us_per_request"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
below() { awk -v r="$1" -v m="$2" 'BEGIN { exit !(r < m) }'; }
direct_ratio="$(ratio "$server_rps" "$static_rps")"
cache_ratio="$(ratio "$cache_rps" "$static_rps")"

echo
echo "== summary (wrk -t$threads -c$connections -d$duration, $cores cores, loopback)"
# CPU time: the server's process for the first, nginx's workers for the others.
printf '  %-22s %12s req/s  %8s µs CPU/request\n' "server" "$server_rps" "$server_us" \
  "nginx, static file" "$static_rps" "$static_us" "nginx cache + server" "$cache_rps" "$cache_us"
printf '  %-22s %12s  (floor %s)\n' "server/static" "$direct_ratio" "$min_direct" \
  "cache/static" "$cache_ratio" "$min_cache"

status=0
if below "$direct_ratio" "$min_direct"; then
  echo "server/static $direct_ratio is below $min_direct"
  status=1
fi
if below "$cache_ratio" "$min_cache"; then
  echo "cache/static $cache_ratio is below $min_cache"
  status=1
fi
if [ "$status" -ne 0 ] && [ "$no_fail" = 1 ]; then
  echo "(NO_FAIL=1: not failing)"
  status=0
fi
exit "$status"
