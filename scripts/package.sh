#!/usr/bin/env bash
# Builds the Debian package packages/quillix_<version>_amd64.deb from this checkout with CPack,
# then checks it: lintian, desktop-file-validate and appstreamcli on the files as installed.
# Prints the package's path and size last.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_dir"

source scripts/prepare.sh
bash scripts/setup-system.sh help2man lintian desktop-file-utils appstream

# Debian's own compiler and linker flags with all hardening on (CMake reads no CPPFLAGS, so the
# preprocessor's go with the compilers'), and the changelog's date wherever a date is written.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)"
export SOURCE_DATE_EPOCH

build_dir="$repo_dir/build-package"
# Only what the package holds is built: packaging does not wait for the tests.
cmake -S "$repo_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DQUILLIX_PACKAGE=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" \
  --target quillix quillix-dispatch opentaxsolver_stage quillix_package_files

version="$(dpkg-parsechangelog -l packaging/changelog -S Version)"
deb="$repo_dir/packages/quillix_${version}_amd64.deb"
rm -f "$deb"
(cd "$build_dir" && cpack -G DEB >/dev/null)
[ -f "$deb" ] || { echo "package: CPack wrote no $deb" >&2; exit 1; }

echo "Checking $deb"
lintian --fail-on error,warning "$deb"

tree="$(mktemp -d "${TMPDIR:-/tmp}/quillix-package.XXXXXX")"
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/com.quillix.desktop.desktop"
appstreamcli validate-tree --strict --no-net --explain "$tree"
# The metadata shows screenshots, each one of ours.
images="$(grep -o '[^/<>]*\.png</image>' "$tree/usr/share/metainfo/com.quillix.desktop.metainfo.xml" |
  sed 's|</image>||')"
[ -n "$images" ] || { echo "package: the AppStream metadata names no screenshot" >&2; exit 1; }
while read -r image; do
  [ -f "docs/screenshots/$image" ] || { echo "package: no docs/screenshots/$image" >&2; exit 1; }
done <<<"$images"

echo "Built $deb ($(du -k "$deb" | cut -f1) KiB; $(dpkg-deb -f "$deb" Installed-Size) KiB installed)"
