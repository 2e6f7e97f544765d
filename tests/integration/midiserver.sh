#!/usr/bin/env bash
# Test fixture: "start" runs a private JACK server with the dummy driver where the ALSA
# sequencer cannot be opened, as PROBE (porlenk_midiservice) tells; "stop" ends it.
# Usage: midiserver.sh start NAME PIDFILE PROBE | stop NAME PIDFILE
set -u
cmd=$1 name=$2 pidfile=$3 probe=${4:-}
export JACK_DEFAULT_SERVER=$name JACK_NO_START_SERVER=1

stop() {
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null; then
    # jackd can take several seconds to stop after a suite; a killed server keeps its name
    # registered on the machine (JACK keeps eight), so give it time to go cleanly.
    kill "$pid"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$pidfile"
}

# JACK registers at most eight server names on a machine, and a server that was killed keeps
# its name registered until a server of that name starts again. When few places are left, each
# registered name that no server runs under is taken over and stopped cleanly, which frees it
# (a name that a live server holds refuses the start and is left alone).
reclaim() {
  local registry=/dev/shm/jack-shm-registry names n
  [ -r "$registry" ] || return 0
  names=$(strings -n 4 "$registry" | sed -n "s/^jack-$(id -u):\(.*\):\$/\1/p")
  [ "$(printf '%s\n' "$names" | grep -c .)" -ge 6 ] || return 0
  while read -r n; do
    [ -n "$n" ] || continue
    JACK_DEFAULT_SERVER=$n jack_lsp > /dev/null 2>&1 && continue
    jackd -n "$n" --no-realtime -S -d dummy > /dev/null 2>&1 &
    local p=$!
    for _ in $(seq 100); do
      JACK_DEFAULT_SERVER=$n jack_lsp > /dev/null 2>&1 && break
      kill -0 "$p" 2>/dev/null || break
      sleep 0.05
    done
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done <<< "$names"
}

case $cmd in
  start)
    [ "$("$probe" 2> /dev/null)" = alsa ] && exit 0
    stop
    reclaim
    jackd -n "$name" --no-realtime -S -p 64 -d dummy -r 48000 -p 64 > "$pidfile.log" 2>&1 &
    echo $! > "$pidfile"
    for _ in $(seq 200); do
      jack_lsp > /dev/null 2>&1 && exit 0
      sleep 0.05
    done
    echo "JACK server $name did not come up:" >&2
    cat "$pidfile.log" >&2
    stop
    exit 1
    ;;
  stop) stop ;;
esac
