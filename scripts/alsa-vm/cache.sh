#!/usr/bin/env bash
# Makes CACHE hold the VM's root filesystem and uncompressed kernel for the current package list,
# building them when missing or made from another list. The caller holds the cache's lock.
# Usage: cache.sh CACHE
set -euo pipefail
cache=$1
here=$(cd "$(dirname "$0")" && pwd)
stamp=$(sha256sum < "$here/packages" | cut -d' ' -f1)
[ -f "$cache/vmlinux" ] && [ "$(cat "$cache/stamp" 2> /dev/null)" = "$stamp" ] && exit 0

echo "alsa-vm: building the VM's root filesystem in $cache (once; about two minutes)" >&2
sudo_=""
[ "$(id -u)" -eq 0 ] || sudo_="sudo"
rm -f "$cache/stamp" "$cache/vmlinux"
$sudo_ bash "$here/rootfs.sh" "$cache/rootfs"
bash "$here/vmlinux.sh" "$cache"/rootfs/boot/vmlinuz-* "$cache/vmlinux"
echo "$stamp" > "$cache/stamp"
