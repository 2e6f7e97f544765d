#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (Debian 12).
set -euo pipefail
pkgs=(cmake g++ make pkg-config clang libclang-rt-14-dev
      qt6-base-dev libgl-dev fonts-dejavu-core fontconfig
      jackd2 libjack-jackd2-dev librtmidi-dev libasound2-dev
      libgtest-dev libbenchmark-dev)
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
