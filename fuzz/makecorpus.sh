#!/usr/bin/env bash
# Writes the seed corpus of real messages: each file is a run of packets, every packet
# preceded by its length byte (see fuzz_parsemidimb3.cpp).
set -euo pipefail
out=${1:-"$(dirname "$0")/corpus"}
mkdir -p "$out"
# name, then packets of hexadecimal bytes separated by "|"
seeds=(
  "revision|F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7"
  "revision_short|F0 7E 7F 21 06 01 02 03 04 05 06 00 F7"
  "unitconfig|F0 7E 7F 25 09 08 11 12 13 14 15 16 00 17 01 01 F7"
  "midiconfig_edge|F0 7E 7F 2C 09 1E 01 02 03 04 05 06 00 07 08 00 F7"
  "gpio|F0 7E 7F 24 01 25 01 F7"
  "split_revision|F0 7E 7F|21 0A 01 02 03 04 05|F8|06 01 00 07 08 09 00 F7"
  "split_twice|F0 43 10|01 02 F7 03 04 F7|F7"
  "mtc_25fps|F1 00|F1 10|F1 20|F1 30|F1 40|F1 50|F1 6A|F1 72"
  "fullframe|F0 7F 7F 01 01 21 02 03 04 F7"
  "mmc_commands|F0 7F 7F 06 02 F7|F0 7F 7F 06 45 03 41 00 00 F7|F0 7F 7F 06 44 06 01 21 02 03 04 00 F7"
  "mmc_trackarm|F0 7F 7F 06 40 07 4F 05 7F 7F 7F 7F 01 F7|F0 7F 7F 06 42 01 4F F7"
  "mmc_response|F0 7F 7F 07 4E 05 02 40 00 00 01 F7|F0 7F 7F 07 4F 02 20 00 F7"
  "acks|F0 7E 7F 7F 00 F7|F0 7E 7F 7E 00 F7"
  "channel|80 3C 00|90 3C 7F|B0 07 64|C0 05|E0 00 40|FE|F2 00 00"
)
for seed in "${seeds[@]}"; do
  name=${seed%%|*}
  IFS='|' read -ra packets <<< "${seed#*|}"
  : > "$out/$name"
  for p in "${packets[@]}"; do
    read -ra bytes <<< "$p"
    printf "\\x$(printf %02x "${#bytes[@]}")" >> "$out/$name"
    for b in "${bytes[@]}"; do printf "\\x$b" >> "$out/$name"; done
  done
done
