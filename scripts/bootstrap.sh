#!/usr/bin/env bash
# Installs the Debian packages Vantor builds and tests with, when any of them is missing.
set -euo pipefail

packages=(
  cmake ninja-build gcc g++ pkg-config  # gcc: card plugins can be written in plain C
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  qt6-base-dev qt6-qpa-plugins
  libssl-dev  # the password hashes (PBKDF2)
  xvfb xauth  # the window's tests run on a virtual X server
  fonts-noto-cjk  # the window's Chinese texts
  locales  # localedef and its sources: the tests compile a comma-decimal locale into the build folder
  dpkg-dev lintian desktop-file-utils  # the Debian package: built, checked, its desktop entries validated
  time  # GNU time: bench/side_by_side.sh measures whole processes with it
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

# LinuxCNC's realtime layer (HAL) for the HAL card and its tests. Optional: where the packages
# are not offered (another distribution, another architecture) or VANTOR_NO_HAL is set, Vantor
# builds without the HAL card and the HAL tests report themselves skipped.
hal_packages=(linuxcnc-uspace linuxcnc-uspace-dev)
if [ -z "${VANTOR_NO_HAL:-}" ]; then
  hal_missing=()
  for p in "${hal_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || hal_missing+=("$p")
  done
  if [ ${#hal_missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    [ ${#missing[@]} -gt 0 ] || $sudo apt-get update -q
    if apt-cache policy "${hal_missing[@]}" | grep -q "Candidate: (none)" ||
       [ -z "$(apt-cache policy "${hal_missing[@]}" | grep Candidate)" ]; then
      echo "bootstrap: ${hal_missing[*]} not available here; building without the HAL card"
    else
      echo "bootstrap: installing ${hal_missing[*]}"
      $sudo apt-get install -y -q --no-install-recommends "${hal_missing[@]}" ||
        echo "bootstrap: LinuxCNC's HAL could not be installed; building without the HAL card"
    fi
  fi
fi
