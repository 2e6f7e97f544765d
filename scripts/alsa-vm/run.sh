#!/usr/bin/env bash
# Runs the tests of a build folder inside a small qemu VM whose kernel has the ALSA sequencer
# (for hosts where it cannot be opened). The VM sees the source and build folders at their own
# paths; ctest's output appears here and its exit code is this script's.
# Usage: run.sh BUILD [ctest arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2> /dev/null || true)
[ -n "$src" ] || { echo "alsa-vm: $build is not a configured build folder" >&2; exit 1; }
cpus=8

# The cache is built under an exclusive lock and used under a shared one, so that runs at once
# build it once and never while another VM reads it.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/porlenk/alsavm
mkdir -p "$cache"
exec 9> "$cache.lock"
flock -x 9
bash "$here/cache.sh" "$cache"
flock -s 9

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
    -no-reboot -accel tcg -cpu max -smp "$cpus" -m 4G \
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
