#!/usr/bin/env bash
# Every sample compiles to the same steps under a comma-decimal locale as under the C locale.
# Usage: dump_locale_test.sh VANTOR_CLI LOCPATH SAMPLE...
set -uo pipefail
cli=$1 locpath=$2
shift 2
# The locale must really be there, or the comparison would prove nothing.
if [ "$(LOCPATH="$locpath" LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" != "," ]; then
  echo "the comma-decimal test locale is missing from $locpath"
  exit 1
fi
status=0
for sample in "$@"; do
  c=$(LC_ALL=C "$cli" dump --stage steps "$sample" 2>&1)
  german=$(LOCPATH="$locpath" LC_ALL=de_DE.UTF-8 "$cli" dump --stage steps "$sample" 2>&1)
  if [ "$c" != "$german" ]; then
    echo "differs under de_DE.UTF-8: $sample"
    diff <(echo "$c") <(echo "$german") | head -5
    status=1
  fi
done
exit $status
