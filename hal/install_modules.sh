#!/usr/bin/env bash
# Copies realtime component modules into LinuxCNC's module folder (the only place HAL loads them
# from). Usage: install_modules.sh MODULE.so...   Exit 77 when the folder cannot be written.
set -euo pipefail
folder=$(. /etc/linuxcnc/rtapi.conf 2>/dev/null; echo "${RTLIB_DIR:-/usr/lib/linuxcnc/modules}")
if [ ! -w "$folder" ]; then
  echo "install_modules: cannot write $folder (run as root)" >&2
  exit 77
fi
for module in "$@"; do
  cmp -s "$module" "$folder/$(basename "$module")" || install -m 644 "$module" "$folder/"
done
