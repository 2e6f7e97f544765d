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

case $cmd in
  start)
    [ "$("$probe" 2> /dev/null)" = alsa ] && exit 0
    stop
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
