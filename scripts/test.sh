#!/usr/bin/env bash
# Builds everything and runs every test: engine, controls, windows, real MIDI, fuzzing; where
# this machine has no ALSA sequencer, also over the ALSA sequencer of a VM (scripts/alsa-vm).
# The builds are the test command's own (build-test, build-fuzz): the start command's build/
# keeps its options.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs=$(nproc)

# Warnings are errors here. Fuzzer: clang with ASan and UBSan, engine only.
cmake -S . -B build-fuzz -DPORLENK_FUZZ=ON -DPORLENK_GUI=OFF -DPORLENK_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_parsemidimb3
cmake -S . -B build-test -DPORLENK_WERROR=ON \
  -DPORLENK_FUZZER="$PWD/build-fuzz/fuzz/fuzz_parsemidimb3" > /dev/null

# Where the ALSA sequencer cannot be opened here, every test but the fuzzer runs again over a
# real one inside a small VM. Whether the VM can run (its cache needs root once) is found out
# now, before the tests here, so that a missing right is told at once.
cmake --build build-test -j "$jobs" --target porlenk_midiservice
vm=0
if [ "$(build-test/midiports/porlenk_midiservice 2> /dev/null)" != alsa ]; then
  vm=1
  bash scripts/alsa-vm/run.sh --check
fi

cmake --build build-test -j "$jobs"
status=0
(cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600) ||
  status=1
if [ "$vm" = 1 ]; then
  bash scripts/alsa-vm/run.sh build-test --timeout 600 -LE fuzz || status=1
fi
exit "$status"
