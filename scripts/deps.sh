#!/usr/bin/env bash
# Installs the Debian packages that building and running need (Debian 12); with "test", also
# what the tests need: the fuzzer's compiler, GoogleTest and the ALSA test VM's tools.
set -euo pipefail
# The test VM's own packages (runtime libraries, fonts) are listed in scripts/alsa-vm/packages.
pkgs=(cmake g++ make ninja-build pkg-config
      qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation2 fontconfig
      jackd2 libjack-jackd2-dev librtmidi-dev libasound2-dev)
if [ "${1:-}" = test ]; then
  pkgs+=(clang libclang-rt-14-dev libgtest-dev
         qemu-system-x86 debootstrap busybox-static xz-utils)
fi
# One dpkg-query for all of them: a start with everything installed spends no time here.
declare -A installed
while read -r status name; do
  if [ "$status" = installed ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${pkgs[@]}" 2> /dev/null || true)
missing=()
for p in "${pkgs[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

asroot=(bash "$(dirname "$0")/asroot.sh" "Installing the Debian packages ${missing[*]}")
"${asroot[@]}" apt-get update -qq
# jackd2 and librtmidi-dev in one command: librtmidi-dev alone pulls in JACK1's libjack0.
"${asroot[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
