#!/usr/bin/env bash
# Installs the Debian packages Vantor builds and tests with, when any of them is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  qt6-base-dev
  locales
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so the tests can show that numbers in programs and data files do not
# follow the operator's locale. Optional: without it those tests skip.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  { $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen && $sudo locale-gen >/dev/null; } ||
    echo "bootstrap: could not generate de_DE.UTF-8; the locale tests will skip"
fi
