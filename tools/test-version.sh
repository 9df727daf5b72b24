#!/usr/bin/env bash
# The version check against a real FTP server: starts a private one on the
# loopback interface (tools/test-version-server.py, Debian's python3-pyftpdlib)
# with a read-only account serving current/version.txt and newer/version.txt,
# runs the version window's cases (ui_test_version_ftp), stops the server and
# checks that the window then gives its one warning and closes within the timeout.
#
#   tools/test-version.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-${KALTOR_BUILD_DIR:-build}}
EXE="$BUILD/ui_tests_supplier"   # its class test_version_ftp
PYTHON=/usr/bin/python3   # Debian's, which has the packages of tools/packages.txt

say() { echo "test-version: $*"; }
fail() { say "FAILED: $*"; exit 1; }

"$PYTHON" -c 'import pyftpdlib' 2>/dev/null || fail "python3-pyftpdlib is missing (tools/install-deps.sh)"
if [ ! -x "$EXE" ]; then
  cmake --build "$BUILD" --target ui_tests_supplier -j2
fi

SCRATCH=$(mktemp -d /tmp/kaltor-ftp.XXXXXX)
SERVER_PID=
stop_server() {
  if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  SERVER_PID=
}
cleanup() {
  stop_server
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
mkdir -p "$SCRATCH"/{root/current,root/newer,xdg,config,data}
chmod 700 "$SCRATCH/xdg"
printf '"CG(3.10)KL(16.00)DV(2.05)",2025-07-01\r\n' >"$SCRATCH/root/current/version.txt"
printf 'CG(3.10)KL(17.00)DV(2.05)\r\n' >"$SCRATCH/root/newer/version.txt"

export KALTOR_FTP_USER=kaltor
KALTOR_FTP_PASSWORD=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
export KALTOR_FTP_PASSWORD
"$PYTHON" tools/test-version-server.py --root "$SCRATCH/root" --user "$KALTOR_FTP_USER" \
  --port-file "$SCRATCH/port" --log "$SCRATCH/server.log" --lifetime 600 >"$SCRATCH/server.out" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do
  [ -s "$SCRATCH/port" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || break
  sleep 0.1
done
[ -s "$SCRATCH/port" ] || { cat "$SCRATCH/server.out" "$SCRATCH/server.log" 2>/dev/null; fail "the FTP server did not start"; }
export KALTOR_FTP_PORT
KALTOR_FTP_PORT=$(cat "$SCRATCH/port")
say "FTP server on 127.0.0.1:$KALTOR_FTP_PORT (pid $SERVER_PID)"

run_case() {
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=UTC XDG_RUNTIME_DIR="$SCRATCH/xdg" \
    XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data" timeout 120 "$EXE" test_version_ftp "$@"
}

run_case || { tail -20 "$SCRATCH/server.log" 2>/dev/null; fail "ui_test_version_ftp"; }
say "same version, newer version, wrong password and missing folder checked"

stop_server
KALTOR_FTP_DOWN=1 run_case server_down || fail "server down"
say "server down: the one warning, the window closed within the timeout"
say "2 passed, 0 failed"
