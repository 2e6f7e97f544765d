#!/usr/bin/env bash
# Builds the program and starts it. Where the ALSA sequencer cannot be opened and no JACK server
# runs, a private JACK server with its dummy driver is started for the program's lifetime, so that
# the program comes up and its windows can be tried (that server has no hardware MIDI ports).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The start command's own build folder (the test command builds elsewhere, with other options).
# It is configured when it has no configuration or one made otherwise (another generator,
# warnings as errors); after that a start only builds, and ninja reruns cmake itself when a
# CMakeLists.txt has changed. The program's own files in it (porlenk.ini, midiio.txt) stay.
if [ "$(grep -cx -e 'CMAKE_GENERATOR:INTERNAL=Ninja' -e 'PORLENK_WERROR:BOOL=OFF' \
          build/CMakeCache.txt 2> /dev/null)" != 2 ]; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
  cmake -S . -B build -G Ninja -DPORLENK_WERROR=OFF > /dev/null
fi
cmake --build build --target porlenk porlenk_midiservice

export JACK_NO_START_SERVER=1
jackpid=""
stop_jack() {
  if [ -n "$jackpid" ]; then
    kill "$jackpid" 2>/dev/null || true
    wait "$jackpid" 2>/dev/null || true
  fi
}
trap stop_jack EXIT

jack_running() { jack_lsp ${JACK_DEFAULT_SERVER:+-s "$JACK_DEFAULT_SERVER"} > /dev/null 2>&1; }

# The program's own choice: the ALSA sequencer when it opens, else a running JACK server.
if [ "$(./build/midiports/porlenk_midiservice 2> /dev/null)" = none ]; then
  export JACK_DEFAULT_SERVER=porlenk-run
  echo "No ALSA sequencer and no JACK server: starting a private JACK server (dummy driver," \
       "no hardware MIDI ports)." >&2
  jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -S -p 64 -d dummy -r 48000 -p 64 \
    > /dev/null 2>&1 &
  jackpid=$!
  for _ in $(seq 1 50); do
    jack_running && break
    kill -0 "$jackpid" 2>/dev/null || { echo "The JACK server did not start." >&2; exit 1; }
    sleep 0.1
  done
  jack_running || { echo "The JACK server did not answer." >&2; exit 1; }
fi

status=0
./build/app/porlenk || status=$?
exit "$status"
