#!/usr/bin/env bash
# The installed tree and the Debian package of kavo flow: the desktop file
# validates, the package names what the program loads at run time, and the
# program from `cmake --install` and from the unpacked package each start to
# an icon in the tray and end with status 0 on SIGTERM.
#
#   tests/desktop/packaging-test.sh <source dir> <build dir>
# Runs under scripts/desktop-harness (x11, wm, tray).
set -euo pipefail

source_dir=$1
build_dir=$2
work=$(mktemp -d)
installed_package=""
cleanup() {
  [ -z "$installed_package" ] || dpkg -r kavo-flow >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "packaging-test: $*" >&2; exit 1; }

desktop-file-validate "$source_dir/resources/dk.quorrel.kavovoice.desktop" ||
  fail "the desktop file does not validate"

# Starts the program hidden, waits for its icon inside the tray's panel,
# then ends it with SIGTERM.
starts_to_tray() {
  local program=$1 label=$2
  "$program" --hidden >"$work/$label.log" 2>&1 &
  local pid=$! panel="" found=""
  for _ in $(seq 100); do
    # Whole outputs are read: under pipefail, a reader that stops early
    # would fail the writer with SIGPIPE.
    panel=$(xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ && !found {print $1; found = 1}')
    if [ -n "$panel" ] && xwininfo -tree -id "$panel" | grep '("kavo-flow" "kavo-flow")' >/dev/null; then
      found=yes
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$found" ]; then
    kill "$pid" 2>/dev/null || true
    cat "$work/$label.log" >&2
    fail "$label: no icon in the tray"
  fi
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/$label.log" >&2; fail "$label: ended with status $status"; }
  echo "packaging-test: $label starts to the tray and quits cleanly"
}

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
for file in bin/kavo-flow share/applications/dk.quorrel.kavovoice.desktop \
            share/icons/hicolor/256x256/apps/dk.quorrel.kavovoice.png share/kavo-flow/ConnectionTest.m4a; do
  [ -f "$work/prefix/$file" ] || fail "the installed tree lacks $file"
done
starts_to_tray "$work/prefix/bin/kavo-flow" installed

(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" >/dev/null) ||
  fail "cpack failed"
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav libqt6svg6 \
               libqt6widgets6 libcurl4 libsecret-1-0; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
dpkg-deb -x "$deb" "$work/unpacked"
starts_to_tray "$work/unpacked/usr/bin/kavo-flow" package

# Installed for real where the test may (root on a throw-away machine, as
# in CI): dpkg checks that every Depends is there, then it runs from /usr.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W kavo-flow >/dev/null 2>&1; then
  dpkg -i "$deb" >/dev/null || fail "dpkg could not install $deb"
  installed_package=yes
  starts_to_tray /usr/bin/kavo-flow installed-package
  dpkg -r kavo-flow >/dev/null || fail "dpkg could not remove kavo-flow"
  installed_package=""
else
  echo "packaging-test: not root, or kavo-flow already installed: the package was only unpacked"
fi
