#!/usr/bin/env bash
# Builds the VM's root filesystem in DIR: a minimal Debian 12 plus the packages listed in
# ./packages. Needs root (debootstrap). Usage: rootfs.sh DIR
set -euo pipefail
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t pkgs < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/packages")

rm -rf "$dir"
debootstrap --variant=minbase bookworm "$dir" > "$dir.log" 2>&1 ||
  { cat "$dir.log" >&2; exit 1; }
# No initramfs for the kernel package: the VM boots with its own (initramfs.sh).
chroot "$dir" env DEBIAN_FRONTEND=noninteractive INITRD=No \
  apt-get install -y -qq --no-install-recommends "${pkgs[@]}" >> "$dir.log" 2>&1 ||
  { cat "$dir.log" >&2; exit 1; }
chroot "$dir" apt-get clean
rm -f "$dir.log"
