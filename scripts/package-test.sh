#!/usr/bin/env bash
# Builds the Debian package from the release preset, installs it, starts the installed
# program as a new user would (a fresh home, offscreen) and checks that it keeps its data in
# the user's data folder, then removes the package again. Run as root on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

bash scripts/build.sh release
(cd build-release && rm -f varo_*.deb && cpack -G DEB)
deb=$(ls build-release/varo_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Section Depends Recommends
dpkg-deb --contents "$deb" | awk '{print $6}'

work=$(mktemp -d)
pid=""
server_pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null || true
  apt-get -o DPkg::Lock::Timeout=300 remove -y varo >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

apt-get -o DPkg::Lock::Timeout=300 install -y "./$deb" || { apt-get update && apt-get -o DPkg::Lock::Timeout=300 install -y "./$deb"; }
test -x /usr/bin/varo
test -x /usr/bin/varo-draws
test -f /usr/share/varo/yippee.wav
test -f /usr/share/applications/de.morvelt.Varo.desktop
test -f /usr/share/metainfo/de.morvelt.Varo.metainfo.xml
test -f /usr/share/icons/hicolor/48x48/apps/de.morvelt.Varo.png

# The service unit of deploy/ against the installed server (it names /usr/bin's).
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify deploy/systemd/varo-results-server.service
  echo "ok: systemd-analyze verify passes for the results server's unit"
fi

# A user who never ran the program.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
data="$XDG_DATA_HOME/Morvelt/Varo"
bin_before=$(ls -A /usr/bin | md5sum)

# A process that ended stays a zombie until it is waited for.
alive() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Starts the installed program, lets it run for a moment and ends it with SIGTERM. Sets
# status to its exit status, or to "running" when it did not end within ten seconds.
run_and_terminate() {
  /usr/bin/varo >"$work/varo.log" 2>&1 &
  pid=$!
  sleep 3
  if ! alive "$pid"; then
    echo "FAIL: varo ended by itself"; cat "$work/varo.log"; exit 1
  fi
  kill -TERM "$pid"
  status=running
  for _ in $(seq 1 100); do
    if ! alive "$pid"; then
      status=0
      wait "$pid" || status=$?
      pid=""
      return
    fi
    sleep 0.1
  done
}

# First start without a history: the program makes the user's data folder its own, shows the
# message that asks for the draws, and ends on SIGTERM through its close path all the same.
run_and_terminate
if [ "$status" != 0 ]; then
  echo "FAIL: varo without a history did not end normally on SIGTERM ($status)"
  cat "$work/varo.log"
  exit 1
fi
test -d "$data" || { echo "FAIL: $data was not created"; exit 1; }
[ "$(stat -c %a "$data")" = 700 ] || { echo "FAIL: $data is not private"; exit 1; }
[ "$(ls -A /usr/bin | md5sum)" = "$bin_before" ] || { echo "FAIL: files left in /usr/bin"; exit 1; }
test -f "$XDG_CONFIG_HOME/Morvelt/Varo.reg" || { echo "FAIL: no settings written"; exit 1; }
echo "ok: the data folder $data was created and the settings were written"

# Second start with the draws of 02.10.2022 and 09.10.2022 in the data folder and the
# installed results server answering as on 30.10.2022: the start-up update appends the three
# missing weeks to that history, which shows the program found it there.
printf '\x00\x00\x00\x00\x80\xe4\xe5\x40\x03\x0b\x13\x1b\x23\x2c\x07\x00' >"$data/varo.dat"
printf '\x00\x00\x00\x00\x60\xe5\xe5\x40\x01\x05\x0c\x17\x22\x2d\x09\x00' >>"$data/varo.dat"
head -c 32 "$data/varo.dat" >"$work/before.dat"
if ! curl -s -o /dev/null --max-time 2 --noproxy '*' http://127.0.0.1:8045/; then
  /usr/bin/varo-results-server --port 8045 --today 2022-10-30 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 50); do
    curl -s -o /dev/null --max-time 1 --noproxy '*' http://127.0.0.1:8045/ && break
    sleep 0.1
  done
fi
run_and_terminate
if [ -n "$server_pid" ]; then
  kill -TERM "$server_pid"
  wait "$server_pid" || true
fi
if [ "$status" != 0 ]; then
  echo "FAIL: varo with its history in $data did not end normally on SIGTERM ($status)"
  cat "$work/varo.log"
  exit 1
fi
[ "$(ls -A /usr/bin | md5sum)" = "$bin_before" ] || { echo "FAIL: files left in /usr/bin"; exit 1; }
size=$(stat -c %s "$data/varo.dat")
[ $((size % 16)) = 0 ] || { echo "FAIL: the history holds a partial record ($size bytes)"; exit 1; }
cmp -s -n 32 "$work/before.dat" "$data/varo.dat" || { echo "FAIL: the stored draws changed"; exit 1; }
if [ -n "$server_pid" ]; then
  server_pid=""
  [ "$size" = 80 ] || { echo "FAIL: expected three fetched weeks, the history has $size bytes"; exit 1; }
  echo "ok: the start-up update appended three weeks to the history in $data"
fi
echo "ok: the installed program read its history from $data and ended on SIGTERM"

# The command line beside it: its help, and the same history, named and found by itself.
help=$(/usr/bin/varo-draws --help)
grep -q '^Aufruf: varo-draws' <<<"$help" || { echo "FAIL: varo-draws --help"; exit 1; }
listed=$(/usr/bin/varo-draws list --data "$data")
grep -q '^So 02.10.2022 ' <<<"$listed" || { echo "FAIL: varo-draws list: $listed"; exit 1; }
[ "$(/usr/bin/varo-draws list)" = "$listed" ] || { echo "FAIL: varo-draws did not find $data"; exit 1; }
echo "ok: varo-draws lists the history in $data"

apt-get -o DPkg::Lock::Timeout=300 remove -y varo
if dpkg-query -W -f='${Status}' varo 2>/dev/null | grep -q 'install ok installed'; then
  echo "FAIL: varo is still installed"; exit 1
fi
echo "package test passed"
