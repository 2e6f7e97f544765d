#!/usr/bin/env bash
# Installs the Debian packages that building and running need (Debian 12); with "test", also
# what the tests need: the fuzzer's compiler, GoogleTest and the ALSA test VM's tools.
set -euo pipefail
# The test VM's own packages (runtime libraries, fonts) are listed in scripts/alsa-vm/packages.
pkgs=(cmake g++ make pkg-config
      qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation2 fontconfig
      jackd2 libjack-jackd2-dev librtmidi-dev libasound2-dev)
if [ "${1:-}" = test ]; then
  pkgs+=(clang libclang-rt-14-dev libgtest-dev
         qemu-system-x86 debootstrap busybox-static xz-utils)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_=""
[ "$(id -u)" -eq 0 ] || sudo_="sudo"
$sudo_ apt-get update -qq
# jackd2 and librtmidi-dev in one command: librtmidi-dev alone pulls in JACK1's libjack0.
DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}"
