#!/usr/bin/env bash
# The tour of every window on a real X server: starts a private Xvfb on a display it
# picks itself, runs the tour (build/kaltor_tour) there with a private home and no
# printers, and stops the server. The screenshots are left in BUILD/tour/.
#
#   tools/test-tour.sh [BUILD]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

if [ ! -x "$build/kaltor_tour" ]; then
  echo "test-tour: $build/kaltor_tour is missing; build the target kaltor_tour first" >&2
  exit 1
fi

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb writes the number of the display it found free to the file behind -displayfd.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "test-tour: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
display=$(tr -d '[:space:]' <"$scratch/display")
if [ -z "$display" ]; then
  echo "test-tour: Xvfb named no display" >&2
  exit 1
fi

mkdir -p "$scratch/config" "$scratch/data" "$scratch/run"
chmod 700 "$scratch/run"
# CUPS_SERVER names a socket that does not exist: the tour sees no printer and prints
# the manual to a PDF file in its own folder.
env DISPLAY=":$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 TZ=UTC \
    XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" \
    CUPS_SERVER="$scratch/no-cups.sock" KALTOR_TOUR_DIR="$build/tour" \
    "$build/kaltor_tour"
echo "tour: screenshots in $build/tour"
