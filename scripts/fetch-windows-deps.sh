#!/usr/bin/env bash
# Brings what the Windows window program is built from, and what no Debian package for mingw-w64
# holds, into .cache/ of the source tree, each pinned by its SHA-256:
#   .cache/webview2/        the WebView2 SDK (NuGet package Microsoft.Web.WebView2): headers,
#                           WebView2Loader.dll for x64, its licence
#   .cache/brotli-source/   Brotli's reference decoder, from Debian's own source package
# Nothing of them is committed. A second run checks the checksums and does nothing more.
# The WebView2 SDK comes through `dotnet restore`, and Debian 12 has no .NET SDK: with --check,
# the script only tells whether it can bring everything, and when it cannot, prints why and fails.
#   scripts/fetch-windows-deps.sh [--check]
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="$repo_dir/.cache"

webview2_version=1.0.4314.35
webview2_sha256=90778deb1b77e36292828b4b5833c9255c27533f40e0ddd55891ae718944edc4
brotli_version=1.0.9
brotli_sha256=f9e8d81d0405ba66d181529af42a3354f838c939095ff99930da6aa9cdf6fe46

check_sha256() { # FILE EXPECTED
  local actual
  actual="$(sha256sum "$1" | cut -d' ' -f1)"
  if [[ $actual != "$2" ]]; then
    printf 'fetch-windows-deps.sh: %s has SHA-256 %s, expected %s\n' "$1" "$actual" "$2" >&2
    exit 1
  fi
}

webview2_dir="$cache/webview2"
webview2_wanted() {
  [[ ! -f $webview2_dir/version || $(cat "$webview2_dir/version") != "$webview2_version" ]]
}
if webview2_wanted && ! command -v dotnet >/dev/null; then
  reason="dotnet is not installed, and the WebView2 SDK comes through \`dotnet restore\` (Debian 12"
  reason+=" has no .NET SDK: the README says how to install Microsoft's)"
  if [[ ${1:-} == --check ]]; then
    printf '%s\n' "$reason"
  else
    printf 'fetch-windows-deps.sh: %s\n' "$reason" >&2
  fi
  exit 1
fi
[[ ${1:-} != --check ]] || exit 0

# The WebView2 SDK through dotnet's own client: a throwaway project that only references it.
if webview2_wanted; then
  restore="$cache/webview2-restore"
  rm -rf "$restore" "$webview2_dir"
  mkdir -p "$restore"
  cat >"$restore/restore.csproj" <<PROJECT
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup>
    <PackageReference Include="Microsoft.Web.WebView2" Version="$webview2_version" />
  </ItemGroup>
</Project>
PROJECT
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 \
    dotnet restore "$restore/restore.csproj" --packages "$restore/packages" >/dev/null
  package="$restore/packages/microsoft.web.webview2/$webview2_version"
  check_sha256 "$package/microsoft.web.webview2.$webview2_version.nupkg" "$webview2_sha256"
  mkdir -p "$webview2_dir/include" "$webview2_dir/x64"
  cp "$package/build/native/include/WebView2.h" "$webview2_dir/include/"
  cp "$package/build/native/x64/WebView2Loader.dll" "$webview2_dir/x64/"
  cp "$package/LICENSE.txt" "$webview2_dir/LICENSE.txt"
  rm -rf "$restore"
  printf '%s\n' "$webview2_version" >"$webview2_dir/version"
fi

# Brotli from Debian's source package, through an apt configuration of our own: a deb-src entry
# for bookworm's main archive, leaving the machine's sources as they are.
brotli_dir="$cache/brotli-source"
if [[ ! -f $brotli_dir/version || $(cat "$brotli_dir/version") != "$brotli_version" ]]; then
  apt_dir="$cache/apt-source"
  rm -rf "$apt_dir" "$brotli_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/download"
  printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s bookworm main\n' \
    http://deb.debian.org/debian >"$apt_dir/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
               -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update >/dev/null
  (cd "$apt_dir/download" &&
    apt-get "${apt_options[@]}" source --download-only brotli/bookworm >/dev/null)
  tarball="$apt_dir/download/brotli_$brotli_version.orig.tar.gz"
  check_sha256 "$tarball" "$brotli_sha256"
  mkdir -p "$brotli_dir"
  tar -xzf "$tarball" -C "$brotli_dir" --strip-components=1
  rm -rf "$apt_dir"
  printf '%s\n' "$brotli_version" >"$brotli_dir/version"
fi
