#!/usr/bin/env bash
# Builds and starts the program; arguments pass through (for example -S in.pelx out.pelx).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only the program (with its language pack and runtime data) and the controller simulator: the
# tests are the test command's.
bash "$root/scripts/build.sh" pelandrix pelandrix-simulator >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
# The device search sends its request to loopback (the simulator) unless a target is given.
export PELANDRIX_DEVICE_SEARCH_TARGET="${PELANDRIX_DEVICE_SEARCH_TARGET:-127.0.0.1}"
exec "$root/build/bin/pelandrix" "$@"
