#!/usr/bin/env bash
# Writes the uncompressed kernel (ELF) inside a compressed kernel image, so that qemu can start
# it directly through its PVH entry point. Usage: vmlinux.sh VMLINUZ OUT
set -euo pipefail
in=$1 out=$2

# Magic of each compression a kernel image may use, and the command that undoes it.
formats=('\xfd7zXZ\x00|xz -dc' '\x1f\x8b\x08|gzip -dc' '\x28\xb5\x2f\xfd|zstd -dc')
for f in "${formats[@]}"; do
  magic=${f%%|*} unpack=${f#*|}
  command -v "${unpack%% *}" > /dev/null || continue
  for at in $(LC_ALL=C grep -aboP "$magic" "$in" | cut -d: -f1); do
    # The compressed stream is followed by more of the image: the decoder's complaint about
    # trailing data is expected, the ELF header tells whether this was the kernel.
    tail -c +$((at + 1)) "$in" | $unpack > "$out.part" 2> /dev/null || true
    if [ "$(head -c 4 "$out.part" | od -An -c | tr -d ' ')" = '177ELF' ]; then
      mv "$out.part" "$out"
      exit 0
    fi
  done
done
rm -f "$out.part"
echo "No kernel found in $in" >&2
exit 1
