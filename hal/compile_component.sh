#!/usr/bin/env bash
# Compiles one realtime component with LinuxCNC's halcompile in an output folder; its chatter is
# shown only when it fails. Usage: compile_component.sh HALCOMPILE COMPONENT.comp OUT_DIR
set -euo pipefail
halcompile=$1 source=$2 out=$3
mkdir -p "$out"
cp "$source" "$out/"
cd "$out"
name=$(basename "$source")
if ! "$halcompile" --compile "$name" > "${name%.comp}.log" 2>&1; then
  cat "${name%.comp}.log" >&2
  exit 1
fi
