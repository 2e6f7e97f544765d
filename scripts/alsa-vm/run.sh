#!/usr/bin/env bash
# Runs the tests of a build folder inside a small qemu VM whose kernel has the ALSA sequencer
# (for hosts where it cannot be opened). The VM sees the source and build folders at their own
# paths; ctest's output appears here and its exit code is this script's.
# Usage: run.sh BUILD [ctest arguments]
#        run.sh --check   only finds out whether the VM can run: its cache is ready, or root can be
#                         had to build it (sudo may ask for the password now); says what is needed
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=0
if [ "${1:-}" = --check ]; then
  check=1
else
  build=$(cd "$1" && pwd)
  shift
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2> /dev/null || true)
  [ -n "$src" ] || { echo "alsa-vm: $build is not a configured build folder" >&2; exit 1; }
fi

# The cache is checked under a shared lock and built under an exclusive one. A VM runs under a
# shared lock taken before the check that it passed, so that no build replaces the cache while
# a VM reads it, and runs of several clones check and use it at once.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/porlenk/alsavm
mkdir -p "$cache"
exec 9> "$cache.lock"
flock -s 9
if [ "$check" = 1 ]; then
  bash "$here/cache.sh" verify "$cache" || bash "$here/cache.sh" canbuild "$cache"
  exit
fi
until bash "$here/cache.sh" verify "$cache"; do
  flock -u 9
  flock -x 9
  bash "$here/cache.sh" verify "$cache" || bash "$here/cache.sh" build "$cache"
  flock -u 9
  flock -s 9
done

# The machine's processors, at most 8, and at most 4 GiB of memory, no more than three quarters
# of what is free now.
cpus=$(nproc)
[ "$cpus" -le 8 ] || cpus=8
free=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
mem=$((free * 3 / 4))
[ "$mem" -le 4096 ] || mem=4096
[ "$mem" -ge 1024 ] || {
  echo "alsa-vm: $free MiB of memory are free, too few for the VM (it takes three quarters" \
       "of them and needs 1 GiB)" >&2
  exit 1
}

run=$(mktemp -d "$build/alsa-vm.XXXXXX")
trap 'rm -rf "$run"' EXIT
shares=("$src")
case $build/ in "$src"/*) ;; *) shares+=("$build") ;; esac
printf -v sharelist '%q ' "${shares[@]}"
printf -v arglist '%q ' "$build" "$run/status" -j "$cpus" "$@"
printf 'shares=%q\nguest=%q\nargs=%q\n' "$sharelist" "$here/guest.sh" "$arglist" > "$run/vm.conf"
bash "$here/initramfs.sh" "$cache/rootfs" "$run/vm.conf" "$run/initramfs"

# "passthrough" keeps the owners the VM's root gives its files, which only qemu run as root can;
# otherwise files on the shares are made as the user who runs this.
model=none
[ "$(id -u)" -eq 0 ] && model=passthrough
fs=(-fsdev "local,id=root,path=$cache/rootfs,security_model=$model,readonly=on"
    -device virtio-9p-pci,fsdev=root,mount_tag=root)
for i in "${!shares[@]}"; do
  fs+=(-fsdev "local,id=s$i,path=${shares[$i]},security_model=$model"
       -device "virtio-9p-pci,fsdev=s$i,mount_tag=s$i")
done

# qemu's software emulation has been seen to crash now and then (a segmentation fault of qemu
# itself, before the guest ended); such a run is started once more.
for attempt in 1 2; do
  echo "alsa-vm: running the tests over the ALSA sequencer in a VM" >&2
  rc=0
  timeout 3600 qemu-system-x86_64 -nodefaults -no-user-config -display none -serial stdio \
    -no-reboot -accel tcg -cpu max -smp "$cpus" -m "${mem}M" \
    -kernel "$cache/vmlinux" -initrd "$run/initramfs" \
    -append "console=ttyS0 quiet loglevel=3 panic=-1" "${fs[@]}" < /dev/null || rc=$?
  [ -f "$run/status" ] && break
  if [ "$attempt" -eq 1 ] && [ "$rc" -gt 128 ]; then
    echo "alsa-vm: qemu ended on signal $((rc - 128)) before the tests ended; once more" >&2
    continue
  fi
  echo "alsa-vm: the VM stopped before the tests ended (qemu exit code $rc)" >&2
  exit 1
done
status=$(cat "$run/status")
[ "$status" -eq 0 ] || echo "alsa-vm: tests failed in the VM (their output is above)" >&2
exit "$status"
