#!/bin/sh
# Runs inside the VM as root: loads the ALSA sequencer with its dummy and virtual raw MIDI
# clients, runs the tests in BUILD over it and writes ctest's exit code to STATUS.
# Usage: guest.sh BUILD STATUS [ctest arguments]
build=$1 status=$2
shift 2
modprobe -a snd-seq snd-seq-dummy snd-virmidi snd-seq-midi
[ -c /dev/snd/seq ] || { echo "alsa-vm: no /dev/snd/seq in the VM"; echo 1 > "$status"; exit; }
export HOME=/root QT_QPA_PLATFORM=offscreen TERM=dumb
cd "$build" && ctest --output-on-failure "$@"
echo $? > "$status"
