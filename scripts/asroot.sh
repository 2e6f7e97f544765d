#!/usr/bin/env bash
# Runs a command as root: directly when already root, else through sudo. When sudo is not there,
# says what needs root and what to do instead of failing with "sudo: command not found".
# Usage: asroot.sh WHAT COMMAND [ARGUMENTS]   (WHAT: what the command does, for the message)
set -euo pipefail
what=$1
shift
[ "$(id -u)" -eq 0 ] && exec "$@"
if ! command -v sudo > /dev/null; then
  echo "$what needs root, and sudo is not installed. As root, install it and let $(id -un) use" \
       "it (apt-get install sudo; adduser $(id -un) sudo; then log in again), then run this" \
       "command again as $(id -un)." >&2
  exit 1
fi
exec sudo "$@"
