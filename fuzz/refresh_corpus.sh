#!/usr/bin/env bash
# Refreshes the seed corpora in fuzz/corpus/. For each target, its current seeds, the repository
# files that suit it (sample programs, the programs the tests load, the converter fixtures) and
# the corpus the last fuzz runs grew in <build-dir>/fuzz-corpus/<target> are merged with
# libFuzzer's -merge=1 into the smallest set of inputs that keeps all of their coverage.
# Usage: bash fuzz/refresh_corpus.sh [build-dir] [target ...]   (default build-fuzz, all targets)
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/targets.sh
build="${1:-build-fuzz}"
shift || true
bash fuzz/build.sh "$build"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for path in "$build"/fuzz/fuzz_*; do
    [ -x "$path" ] && targets+=("$(basename "$path")")
  done
fi

for name in "${targets[@]}"; do
  seeds=$(fuzz_seeds "$name")
  work=$(mktemp -d)
  mkdir -p "$work/files" "$work/merged" "$seeds"
  # Repository files keep their path in their name, so two fixtures called alike do not collide.
  while IFS= read -r file; do
    cp "$file" "$work/files/${file//\//_}"
  done < <(fuzz_seed_files "$name")
  inputs=("$seeds" "$work/files")
  [ -d "$build/fuzz-corpus/$name" ] && inputs+=("$build/fuzz-corpus/$name")
  echo "-- $name"
  "$build/fuzz/$name" -merge=1 -timeout="${FUZZ_TIMEOUT:-25}" -rss_limit_mb=2048 "$work/merged" "${inputs[@]}" \
    >"$work/merge.log" 2>&1 || { tail -n 30 "$work/merge.log"; exit 1; }
  grep -E 'MERGE-OUTER: [0-9]+ new files' "$work/merge.log" || true
  rm -rf "$seeds"
  mkdir -p "$seeds"
  cp "$work/merged"/. "$seeds"/ -r
  rm -rf "$work"
  echo "$seeds: $(ls "$seeds" | wc -l) inputs, $(du -sh "$seeds" | cut -f1)"
done
