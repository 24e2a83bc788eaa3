#!/usr/bin/env bash
# Brings up a HAL-only machine from a HAL file, runs a command while it is up, and takes it down.
# Usage: hal/with_rig.sh HALFILE [COMMAND [ARGS...]]   (no command: waits until Ctrl-C)
# The exit status is the command's. Run it inside `unshare --ipc` to keep the rig apart from any
# other HAL on the computer (the tests do).
set -uo pipefail
halfile=$1
shift
# As root, HAL's launcher runs its realtime process under a non-root uid and wants its socket in
# a folder that uid can write.
fifo_dir=$(mktemp -d /tmp/vantor-rig.XXXXXX)
chmod 1777 "$fifo_dir"
export RTAPI_FIFO_PATH="$fifo_dir/rtapi_fifo"
if [ "$(id -u)" -eq 0 ] && [ -z "${RTAPI_UID:-}" ]; then
  export RTAPI_UID="${SUDO_UID:-$(id -u nobody)}"
fi
down() {
  halcmd stop >/dev/null 2>&1
  halcmd unload all >/dev/null 2>&1
  halrun -U >/dev/null 2>&1
  rm -rf "$fifo_dir"
}
trap down EXIT
if ! halcmd -f "$halfile"; then
  echo "with_rig: $halfile did not come up" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  echo "rig up; Ctrl-C takes it down"
  trap 'exit 0' INT TERM
  while :; do sleep 1; done
fi
"$@"
