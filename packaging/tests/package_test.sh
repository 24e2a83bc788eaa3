#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it as a new user would meet it: its
# contents and control fields, then (as root) an installation into a throwaway root, where the
# desktop entry, the file type and the shared data folder must be in place and the installed
# command line must check a sample program; removal keeps the operators' data, purge removes it.
# The machine's own system is never touched. Exits 77 (skipped) for the root-only part when not root.
# Usage: package_test.sh <build-dir> <version> <program>...   (the programs the build made)
set -euo pipefail
build=$(realpath "$1")
version="$2"
shift 2
programs=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not build the package"; }
deb=$(ls "$work"/out/vantor_"$version"_*.deb 2>/dev/null) || fail "no vantor_${version}_*.deb in $(ls "$work/out")"

# Contents: the programs, the samples and pictures, the desktop integration and Debian's documents.
dpkg-deb -c "$deb" | awk '{ print $1, $2, $NF }' >"$work/contents"
for entry in \
  "-rwxr-xr-x root/root ./usr/bin/vantor" \
  "-rwxr-xr-x root/root ./usr/bin/vantor-cli" \
  "-rwxr-xr-x root/root ./usr/bin/vantor-uninstall" \
  "-rw-r--r-- root/root ./usr/share/vantor/examples/flange.cnc" \
  "-rw-r--r-- root/root ./usr/share/vantor/examples/machine/SysData.ini" \
  "-rw-r--r-- root/root ./usr/share/vantor/pictures/cover.png" \
  "-rw-r--r-- root/root ./usr/share/vantor/pictures/logo.png" \
  "-rw-r--r-- root/root ./usr/share/applications/vantor.desktop" \
  "-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/vantor.png" \
  "-rw-r--r-- root/root ./usr/share/mime/packages/vantor.xml" \
  "-rw-r--r-- root/root ./usr/share/man/man1/vantor.1.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man1/vantor-cli.1.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man1/vantor-uninstall.1.gz" \
  "-rw-r--r-- root/root ./usr/share/doc/vantor/copyright" \
  "-rw-r--r-- root/root ./usr/share/doc/vantor/changelog.gz"; do
  grep -qxF -- "$entry" "$work/contents" || fail "package lacks: $entry"
done
# Only what belongs under /usr: the data folder is made by the maintainer scripts, not shipped.
if grep -v -E ' \./(usr/.*)?$' "$work/contents"; then fail "files outside /usr"; fi
# Every program the build made is packaged, with its manual page; the editor with its desktop entry.
[ ${#programs[@]} -gt 0 ] || fail "no programs named"
for program in "${programs[@]}"; do
  grep -qxF -- "-rwxr-xr-x root/root ./usr/bin/$program" "$work/contents" || fail "$program built but not packaged"
  grep -qF -- "./usr/share/man/man1/$program.1.gz" "$work/contents" || fail "$program has no manual page"
done
if grep -q '/vantor-scribe$' "$work/contents"; then
  grep -q './usr/share/applications/vantor-scribe.desktop$' "$work/contents" || fail "the editor has no desktop entry"
fi

# Control fields: name, version from the project, library dependencies found from the binaries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantor ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
for dependency in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins passwd; do
  tr ',' '\n' <<<"$(field Depends)" | grep -q "^ *$dependency\b" || fail "Depends lacks $dependency: $(field Depends)"
done
[ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] || fail "Maintainer or Section missing"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no long text"
# Listed whole first: a grep -q that ends early would break the pipe under pipefail.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
grep -qx './postinst' <<<"$control_files" || fail "no postinst"
grep -qx './postrm' <<<"$control_files" || fail "no postrm"
echo "package contents and control fields: ok ($(du -k "$deb" | cut -f1) KiB)"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the installation into a throwaway root is skipped"
  exit 77
fi

# A throwaway root with an empty package database and the account files groupadd edits.
root="$work/root"
mkdir -p "$root/etc" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
printf 'root:x:0:\n' >"$root/etc/group"
printf 'root:*::\n' >"$root/etc/gshadow"
printf 'root:x:0:0:root:/root:/bin/sh\n' >"$root/etc/passwd"
cp /etc/login.defs "$root/etc/" 2>/dev/null || true
dpkg_root() { dpkg --root="$root" --force-script-chrootless --force-depends --log=/dev/null "$@"; }
dpkg_root -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "installation failed"; }

for file in usr/bin/vantor usr/bin/vantor-cli usr/bin/vantor-uninstall usr/share/vantor/pictures/cover.png; do
  [ -f "$root/$file" ] || fail "not installed: /$file"
done
desktop-file-validate "$root/usr/share/applications/vantor.desktop" || fail "desktop entry invalid"
grep -qx 'Exec=vantor %f' "$root/usr/share/applications/vantor.desktop" || fail "desktop entry does not open a file in vantor"
grep -qx 'MimeType=text/x-vantor-program;' "$root/usr/share/applications/vantor.desktop" || fail "desktop entry lacks the file type"
if [ -f "$root/usr/bin/vantor-scribe" ]; then
  desktop-file-validate "$root/usr/share/applications/vantor-scribe.desktop" || fail "the editor's desktop entry is invalid"
  grep -qx 'Exec=vantor-scribe %f' "$root/usr/share/applications/vantor-scribe.desktop" ||
    fail "the editor's desktop entry does not open a file in vantor-scribe"
  "$root/usr/bin/vantor-scribe" --version | grep -qx "vantor-scribe $version" || fail "vantor-scribe --version"
fi
grep -q '<mime-type type="text/x-vantor-program">' "$root/usr/share/mime/packages/vantor.xml" &&
  grep -q '<glob pattern="\*.cnc"/>' "$root/usr/share/mime/packages/vantor.xml" || fail "MIME type does not claim *.cnc"

# The data folder: group vantor, setgid and group-writable, seeded with the sample machine.
gid=$(awk -F: '$1 == "vantor" { print $3 }' "$root/etc/group")
[ -n "$gid" ] || fail "the group vantor was not created"
data="$root/var/lib/vantor/Brackwell Shared"
for dir in "$data" "$data/Vantor"; do
  [ "$(stat -c '%a %u %g' "$dir")" = "2775 0 $gid" ] || fail "$dir is $(stat -c '%a %u %g' "$dir"), not 2775 0 $gid"
done
[ "$(stat -c '%a %g' "$data/Vantor/SysData.ini")" = "664 $gid" ] || fail "SysData.ini is not group-writable"
cmp -s "$data/Vantor/SysData.ini" "$root/usr/share/vantor/examples/machine/SysData.ini" || fail "SysData.ini not seeded"

# The installed command line checks an installed sample with the installed data folder.
VANTOR_DATA_ROOT="$root/var/lib/vantor" "$root/usr/bin/vantor-cli" check "$root/usr/share/vantor/examples/flange.cnc" \
  >"$work/check.log" 2>&1 || { cat "$work/check.log"; fail "vantor-cli check of the installed sample failed"; }

# An operator's own settings survive a reinstallation, a removal keeps them, a purge removes them.
echo "operator" >"$data/Vantor/SysData.ini"
dpkg_root -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "reinstallation failed"; }
[ "$(cat "$data/Vantor/SysData.ini")" = operator ] || fail "reinstallation overwrote the operator's settings"
dpkg_root -r vantor >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "removal failed"; }
[ ! -e "$root/usr/bin/vantor" ] || fail "removal left /usr/bin/vantor"
[ "$(cat "$data/Vantor/SysData.ini" 2>/dev/null)" = operator ] || fail "removal lost the operator's settings"
dpkg_root -P vantor >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "purge failed"; }
[ ! -e "$root/var/lib/vantor" ] || fail "purge left /var/lib/vantor"
echo "installation, removal and purge in a throwaway root: ok"
