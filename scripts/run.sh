#!/usr/bin/env bash
# Installs, builds and starts Varo. The program keeps its history file "varo.dat" in its
# own folder (build-release/src/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release

# --- results server ---------------------------------------------------------------------
# The program updates its history from http://localhost:8045. Unless a server already
# answers there, start the local one (sample draws, see the README) on loopback and stop it
# again when the program ends.
server_pid=""
if ! curl -s -o /dev/null --max-time 2 --noproxy '*' http://127.0.0.1:8045/; then
  ./build-release/src/varo-results-server --port 8045 --bind 127.0.0.1 2>>build-release/varo-results-server.log &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -s -o /dev/null --max-time 1 --noproxy '*' http://127.0.0.1:8045/ && break
    sleep 0.1
  done
fi
# -----------------------------------------------------------------------------------------

./build-release/src/varo
