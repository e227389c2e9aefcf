#!/usr/bin/env bash
# Builds the Windows installer packages/quillix-<version>-x64.msi with wixl (Debian's msitools)
# from the app folder of a Windows build (scripts/test-windows.sh makes one):
#   scripts/package-windows.sh [BUILD_DIR]      (default: build-windows)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(realpath -m "${1:-$repo_dir/build-windows}")"
app="$build_dir/app"

bash "$repo_dir/scripts/setup-system.sh" wixl
for file in quillix.exe quillix-dispatch.exe WebView2Loader.dll WebView2-LICENSE.txt \
  vendor/opentaxsolver/2025; do
  [[ -e $app/$file ]] || { echo "package-windows.sh: no $app/$file: build the Windows program first" >&2; exit 1; }
done
version="$(sed -n 's/^project(quillix VERSION \([0-9.]*\).*/\1/p' "$repo_dir/CMakeLists.txt")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The shipped OpenTaxSolver folder, file by file, as one component group.
(cd "$app" && find vendor -type f | LC_ALL=C sort) |
  wixl-heat --prefix "" --directory-ref INSTALLDIR --component-group VendorFiles \
    --var var.AppDir --win64 >"$work/vendor.wxs"

mkdir -p "$repo_dir/packages"
output="$repo_dir/packages/quillix-$version-x64.msi"
# wixl finds sources only by relative names: the work folder links to what goes in.
ln -s "$app" "$work/app"
ln -s "$repo_dir/backend/icons/icon.ico" "$work/quillix.ico"
cp "$repo_dir/packaging/windows/quillix.wxs" "$work/"
(cd "$work" && wixl --arch x64 -D Version="$version" -D Win64=yes -D AppDir=app \
  -D IconFile=quillix.ico -o "$output" quillix.wxs vendor.wxs)
printf '%s\n' "$output"
