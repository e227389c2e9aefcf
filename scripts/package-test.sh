#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root and checks it there as a user meets it:
# apt resolves its dependencies; --help, --version and the man page are in place; the installed
# harness reads a template and computes a return with the shipped stand-in solver; the installed
# program opens its window "Quillix" under Xvfb and draws its page; purging the package leaves
# no file behind.
# Usage: package-test.sh [DEB]   (as root: debootstrap, mounts and chroot need it; DEB defaults
# to the package that scripts/package.sh makes)
#
# The clean root is unpacked from a debootstrap'ed base kept as a tarball in .cache/package-test/;
# the Debian packages that apt fetched are kept there too, so later runs download only what is new.
# Remove .cache/package-test/ to start from a new base. QUILLIX_DEBIAN_MIRROR and
# QUILLIX_DEBIAN_SECURITY_MIRROR name other mirrors.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="${1:-$repo_dir/packages/quillix_$(dpkg-parsechangelog -l "$repo_dir/packaging/changelog" -S Version)_amd64.deb}"
[ -f "$deb" ] || { echo "package-test: no package $deb (scripts/package.sh makes it)" >&2; exit 1; }
deb="$(realpath "$deb")"
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$deb"

mirror="${QUILLIX_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security_mirror="${QUILLIX_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}"
cache_dir="$repo_dir/.cache/package-test"
base_tar="$cache_dir/bookworm-minbase.tar.gz"
deb_cache="$cache_dir/debs"
version="$(dpkg-deb -f "$deb" Version)"

bash "$repo_dir/scripts/setup-system.sh" debootstrap
# run_dir, wait_for, start_xvfb, session_fail and session_cleanup come from here.
# shellcheck source=scripts/lib/virtual-session.sh
source "$repo_dir/scripts/lib/virtual-session.sh" package-test

# Mount points under a folder, deepest first.
mounts_under() {
  awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Removes a folder that a root was built in, after unmounting whatever is still mounted there;
# refuses while anything stays mounted, so a bind mount can never lead rm into the host.
remove_root_folder() {
  local mount_point
  # A mount may show twice where the host's mounts propagate; a second pass finds what is left.
  for _ in 1 2 3; do
    for mount_point in $(mounts_under "$1"); do
      umount -l "$mount_point" 2>/dev/null || true
    done
  done
  if [ -n "$(mounts_under "$1")" ]; then
    echo "package-test: still mounted under $1; left in place" >&2
    return 1
  fi
  rm -rf "$1"
}

# The processes whose root folder is the test root: the program and its web processes.
processes_in_root() {
  local link
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && basename "$(dirname "$link")"
  done
  return 0
}

stop_processes_in_root() {
  local pids
  mapfile -t pids < <(processes_in_root)
  [ ${#pids[@]} -gt 0 ] || return 0
  kill "${pids[@]}" 2>/dev/null
  wait_for '[ -z "$(processes_in_root)" ]' 100 && return 0
  mapfile -t pids < <(processes_in_root)
  kill -9 "${pids[@]}" 2>/dev/null
  wait_for '[ -z "$(processes_in_root)" ]' 50
}

work_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillix-package-root.XXXXXX")"
root="$work_dir/root"
package_test_cleanup() {
  local status=$?
  set +e
  [ -d "$root" ] && stop_processes_in_root
  remove_root_folder "$work_dir"
  (exit "$status")
  session_cleanup
}
trap package_test_cleanup EXIT

step() { printf -- '--- %s (at %d s)\n' "$*" "$SECONDS"; }

# Runs a command inside the root with a small, fixed environment; "VAR=value" words may lead.
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive ${http_proxy:+http_proxy="$http_proxy"} \
    ${https_proxy:+https_proxy="$https_proxy"} "$@"
}
# Runs a command as the desktop user would, with a home of its own whose files are the user's,
# not the package's. The user is root all the same: inside a chroot only root may start the web
# process's sandbox (a chrooted process may not make a user namespace).
as_user() {
  in_root HOME=/home/desktop XDG_CACHE_HOME=/home/desktop/.cache \
    XDG_CONFIG_HOME=/home/desktop/.config XDG_DATA_HOME=/home/desktop/.local/share "$@"
}

if [ ! -f "$base_tar" ]; then
  step "Making the Debian 12 base (debootstrap, kept in $base_tar)"
  mkdir -p "$cache_dir"
  staging="$work_dir/base"
  mkdir -p "$staging"
  if ! debootstrap --variant=minbase bookworm "$staging/root" "$mirror" >"$run_dir/debootstrap.log" 2>&1; then
    tail -n 30 "$run_dir/debootstrap.log" >&2
    session_fail "debootstrap failed"
  fi
  rm -f "$staging/root"/var/cache/apt/archives/*.deb
  tar --numeric-owner -C "$staging/root" -czf "$staging/base.tar.gz" .
  mv "$staging/base.tar.gz" "$base_tar"
  remove_root_folder "$staging"
fi

step "Unpacking a clean root"
mkdir -p "$root"
tar --numeric-owner -C "$root" -xzf "$base_tar"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# A root that lives for one run needs no fsync after every file dpkg writes.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
# The host's certificate authorities, so that https mirrors work behind the host's proxy too.
mkdir -p "$root/etc/ssl/certs"
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
# The web process sandbox needs the root to be a mount point of its own.
mount --bind "$root" "$root"
mount --bind /proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t tmpfs tmpfs "$root/run"
# The host's X sockets: the web process's sandbox reaches the display only through the socket file.
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

install -d -m 700 "$root/home/desktop"

step "Installing $(basename "$deb") with apt"
mkdir -p "$deb_cache"
cp "$deb_cache"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
cp "$deb" "$root/tmp/"
in_root apt-get update -q >"$run_dir/apt.log" 2>&1 || { cat "$run_dir/apt.log" >&2; session_fail "apt-get update failed"; }
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$run_dir/apt.log" 2>&1 ||
  { tail -n 40 "$run_dir/apt.log" >&2; session_fail "apt-get could not install the package"; }
grep -E '^(Need to get|[0-9]+ upgraded)' "$run_dir/apt.log" || true
# Keep exactly the packages this run used for the next one.
rm -rf "$deb_cache.new" && mkdir "$deb_cache.new"
cp "$root"/var/cache/apt/archives/*.deb "$deb_cache.new/"
rm -rf "$deb_cache" && mv "$deb_cache.new" "$deb_cache"
in_root dpkg-query -L quillix | grep -vx '/\.' | LC_ALL=C sort >"$run_dir/owned"

# Every path of the root but the kernel's, the users' own, the run's scratch and the package
# manager's state.
snapshot() {
  (cd "$root" && find . -mindepth 1 \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
    -o -path ./tmp -o -path ./home \
    -o -path ./var/tmp -o -path ./var/cache/apt -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
    -o -path ./var/log \) -prune -o -print | cut -c2- | LC_ALL=C sort)
}
snapshot >"$run_dir/installed"

step "Checking the command line and the installed files"
[ "$(as_user quillix --version)" = "quillix $version" ] ||
  session_fail "quillix --version printed '$(as_user quillix --version)', expected 'quillix $version'"
[ "$(as_user quillix --help | head -n 1)" = "Usage: quillix [OPTION]... [FILE | FOLDER]" ] ||
  session_fail "quillix --help does not start with its usage line"
for path in /usr/share/man/man1/quillix.1.gz /usr/share/applications/com.quillix.desktop.desktop \
  /usr/share/metainfo/com.quillix.desktop.metainfo.xml \
  /usr/share/icons/hicolor/256x256/apps/com.quillix.desktop.png; do
  grep -qx "$path" "$run_dir/owned" || session_fail "the package does not install $path"
done

step "Computing a return with the shipped stand-in solver through the installed harness"
# The harness resolves "__bundled__" as the window does: beside its own program file, here
# /usr/lib/quillix/vendor/opentaxsolver/2025. The build's source tree is not in the root.
template="tax_form_files/US_1040/US_1040_template.txt"
request() { printf '%s' "$1" | as_user /usr/lib/quillix/quillix-dispatch; }
answer="$(request "{\"command\":\"read_template\",\"args\":{\"otsRoot\":\"__bundled__\",\"templatePath\":\"$template\"}}")"
python3 - "$answer" "$repo_dir/vendor/opentaxsolver/2025/$template" <<'EOF' || session_fail "read_template answered: ${answer:0:300}"
import json, sys
kind, _, record = sys.argv[1].partition(" ")
assert kind == "ok", kind
assert json.loads(record)["content"] == open(sys.argv[2], encoding="utf-8").read()
EOF
answer="$(request '{"command":"run_solver","args":{"otsRoot":"","solverName":"taxsolve_US_1040_2025","inputFileName":"package_test.txt","content":"Title: Package test\nL1a 1,000.25 ;\nL2b 20 ;\n"}}')"
python3 - "$answer" <<'EOF' || session_fail "run_solver answered: ${answer:0:500}"
import json, sys
kind, _, record = sys.argv[1].partition(" ")
assert kind == "ok", kind
result = json.loads(record)
assert result["status_code"] == 0, result
assert result["output_path"].endswith("/package_test_out.txt"), result
assert "Total of numeric values: 1020.25" in result["output_text"], result
EOF

step "Starting the installed program under Xvfb"
start_xvfb
# Started as the desktop entry starts it, given a return file for its %f.
printf 'Title: Package test\nL1a 10 ;\n' >"$root/home/desktop/return.txt"
entry_command="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/com.quillix.desktop.desktop")"
entry_command="${entry_command/\%f//home/desktop/return.txt}"
echo "running the desktop entry's command: $entry_command"
# shellcheck disable=SC2086 # split into words as a launcher splits the entry's command
as_user DISPLAY="$DISPLAY" $entry_command >"$run_dir/quillix.log" 2>&1 &
quillix_pid=$!
running() { kill -0 "$quillix_pid" 2>/dev/null; }
# Waits up to $1 seconds for command $2 to succeed, however long each try takes.
wait_seconds() {
  local deadline=$((SECONDS + $1))
  until eval "$2" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.5
  done
}
program_fail() {
  cat "$run_dir/quillix.log" >&2
  session_fail "$@"
}
# Waits stop early when the program has ended.
# The title is "Quillix", after the open file's name once there is one, "*" first when edited.
visible_window() { xdotool search --onlyvisible --name '^\*?(.+ — )?Quillix$' | head -n 1; }
wait_seconds 120 '[ -n "$(visible_window)" ] || ! running' || true
running || program_fail "the program ended before its window opened"
window="$(visible_window)"
[ -n "$window" ] || program_fail "no window \"Quillix\" within 120 s"
# An empty web view is one colour; the page with its text and controls has many.
colours() {
  timeout 30 import -window "$window" png:- 2>/dev/null | convert png:- -format %k info: 2>/dev/null ||
    echo 0
}
wait_seconds 120 '[ "$(colours)" -gt 50 ] || ! running' || true
running || program_fail "the program ended before its page was drawn"
[ "$(colours)" -gt 50 ] ||
  program_fail "the window \"Quillix\" opened but its page was not drawn within 120 s"
echo "window \"Quillix\" open with its page drawn ($(colours) colours)"
kill "$quillix_pid"
wait "$quillix_pid" 2>/dev/null || true
stop_processes_in_root

step "Purging the package"
in_root apt-get purge -y -q quillix >>"$run_dir/apt.log" 2>&1 ||
  { tail -n 20 "$run_dir/apt.log" >&2; session_fail "apt-get could not purge the package"; }
snapshot >"$run_dir/purged"
added="$(LC_ALL=C comm -13 "$run_dir/installed" "$run_dir/purged")"
[ -z "$added" ] || session_fail "files appeared that purging left behind:"$'\n'"$added"
named="$(grep -i quillix "$run_dir/purged" || true)"
[ -z "$named" ] || session_fail "purging left these behind:"$'\n'"$named"
# Of the package's own list, only folders that other packages own too may stay.
while read -r path; do
  [ -e "$root$path" ] || [ -L "$root$path" ] || continue
  if [ ! -d "$root$path" ] || ! in_root dpkg-query -S "$path" >/dev/null 2>&1; then
    session_fail "purging left $path behind"
  fi
done <"$run_dir/owned"
echo "purged: $(LC_ALL=C comm -23 "$run_dir/installed" "$run_dir/purged" | wc -l) paths removed, none left behind"
echo "package test passed"
