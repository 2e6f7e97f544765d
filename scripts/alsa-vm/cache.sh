#!/usr/bin/env bash
# The VM's cache in CACHE: its root filesystem and uncompressed kernel, made from the current
# package list (stamp: the list's checksum) and written down in a manifest when built, so that a
# damaged cache (a truncated library or kernel) is noticed and built again.
# Usage: cache.sh verify CACHE    exits 0 when CACHE is complete, from this list and undamaged
#        cache.sh canbuild CACHE  exits 0 when root can be had to build it (sudo may ask now)
#        cache.sh build CACHE     builds it afresh (the caller holds the cache's exclusive lock)
set -euo pipefail
action=$1 cache=$2
here=$(cd "$(dirname "$0")" && pwd)
stamp=$(sha256sum < "$here/packages" | cut -d' ' -f1)
asroot=(bash "$here/../asroot.sh" "Building the test VM's root filesystem (once, in $cache)")

# A CRC and size of every file that all may read: about a second for the whole gigabyte, where
# sha256 takes ten. What only root may read is left out (a user's check cannot read it).
manifest() (
  cd "$cache"
  { find vmlinux rootfs -type f -perm -o=r -print0 2> /dev/null || true; } |
    LC_ALL=C sort -z | xargs -0 -r cksum
)
verify() {
  [ "$(cat "$cache/stamp" 2> /dev/null)" = "$stamp" ] &&
    cmp -s "$cache/manifest" <(manifest 2> /dev/null)
}

case $action in
verify)
  verify
  ;;
canbuild)
  "${asroot[@]}" true
  ;;
build)
  if [ -e "$cache/stamp" ]; then
    echo "alsa-vm: the VM's cache in $cache is incomplete, damaged or from another package" \
         "list; building it again (about two minutes)" >&2
  else
    echo "alsa-vm: building the VM's root filesystem in $cache (once; about two minutes)" >&2
  fi
  rm -f "$cache/stamp" "$cache/manifest" "$cache/vmlinux"
  "${asroot[@]}" bash "$here/rootfs.sh" "$cache/rootfs"
  bash "$here/vmlinux.sh" "$cache"/rootfs/boot/vmlinuz-* "$cache/vmlinux"
  manifest > "$cache/manifest"
  echo "$stamp" > "$cache/stamp"
  verify || { echo "alsa-vm: the VM's cache in $cache changed while it was built" >&2; exit 1; }
  ;;
*)
  echo "cache.sh: unknown action $action" >&2
  exit 2
  ;;
esac
