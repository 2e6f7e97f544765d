#!/usr/bin/env bash
# Builds the VM's initramfs: a static busybox, the modules that reach the root filesystem over
# virtio-9p (taken from ROOTFS, in load order), ./init and the run's CONF as /vm.conf.
# Usage: initramfs.sh ROOTFS CONF OUT
set -euo pipefail
rootfs=$1 conf=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
kver=$(ls "$rootfs/lib/modules")
moddir=$rootfs/lib/modules/$kver

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{bin,dev,proc,sys,lower,rw,newroot,modules}
cp "$(command -v busybox)" "$work/bin/busybox"
! ldd "$work/bin/busybox" > /dev/null 2>&1 ||
  { echo "busybox is not the static one (package busybox-static)" >&2; exit 1; }
install -m 755 "$here/init" "$work/init"
cp "$conf" "$work/vm.conf"

# Each module after the modules it needs, as modules.dep lists them.
declare -A done_
order=()
add() {
  local mod=$1 deps
  [ -n "${done_[$mod]:-}" ] && return
  done_[$mod]=1
  deps=$(sed -n "s|^$mod: *||p" "$moddir/modules.dep")
  for d in $deps; do add "$d"; done
  order+=("$mod")
}
for name in virtio_pci 9pnet_virtio 9p overlay; do
  add "$(grep -oE "^[^:]*/$name\.ko" "$moddir/modules.dep")"
done
for mod in "${order[@]}"; do cp "$moddir/$mod" "$work/modules/"; basename "$mod"; done \
  > "$work/modules/order"

(cd "$work" && find . | busybox cpio -o -H newc 2> /dev/null) > "$out"
