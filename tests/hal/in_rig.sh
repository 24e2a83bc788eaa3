#!/usr/bin/env bash
# Runs a command in an IPC namespace of its own, on a HAL rig brought up from HALFILE (or with no
# HAL at all: "none"), after installing our realtime components where HAL loads them from.
# Usage: in_rig.sh HALFILE|none MODULE_DIR COMMAND [ARGS...]   Exit 77: skipped (not root).
set -uo pipefail
halfile=$1 modules=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
hal="$here/../../hal"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the HAL rig needs root (its own IPC namespace, LinuxCNC's module folder)"
  exit 77
fi
"$hal/install_modules.sh" "$modules"/*.so || exit $?
if [ "$halfile" = none ]; then
  exec unshare --ipc "$@"
fi
exec unshare --ipc "$hal/with_rig.sh" "$halfile" "$@"
