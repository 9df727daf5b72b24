#!/usr/bin/env bash
# E-mail through a real SMTP server: starts a private one on the loopback
# interface (tools/test-email-server.py, Debian's python3-aiosmtpd) that keeps
# each message it accepts in a scratch spool and refuses two test recipients,
# sends support requests through the e-mail window (ui_test_email_smtp) and
# checks what arrived, then stops the server.
#
#   tools/test-email.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-${KALTOR_BUILD_DIR:-build}}
EXE="$BUILD/ui_tests_supplier"   # its class test_email_smtp
PYTHON=/usr/bin/python3   # Debian's, which has the packages of tools/packages.txt

say() { echo "test-email: $*"; }
fail() { say "FAILED: $*"; exit 1; }

"$PYTHON" -c 'import aiosmtpd' 2>/dev/null || fail "python3-aiosmtpd is missing (tools/install-deps.sh)"
if [ ! -x "$EXE" ]; then
  cmake --build "$BUILD" --target ui_tests_supplier -j2
fi

SCRATCH=$(mktemp -d /tmp/kaltor-smtp.XXXXXX)
SERVER_PID=
cleanup() {
  if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
mkdir -p "$SCRATCH"/{spool,xdg,config,data}
chmod 700 "$SCRATCH/xdg"

"$PYTHON" tools/test-email-server.py --spool "$SCRATCH/spool" --port-file "$SCRATCH/port" --lifetime 600 \
  >"$SCRATCH/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do
  [ -s "$SCRATCH/port" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || break
  sleep 0.1
done
[ -s "$SCRATCH/port" ] || { cat "$SCRATCH/server.log"; fail "the SMTP server did not start"; }
PORT=$(cat "$SCRATCH/port")
say "SMTP server on 127.0.0.1:$PORT (pid $SERVER_PID)"

QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=UTC KALTOR_SMTP_PORT="$PORT" KALTOR_SMTP_SPOOL="$SCRATCH/spool" \
  XDG_RUNTIME_DIR="$SCRATCH/xdg" XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data" \
  timeout 300 "$EXE" test_email_smtp || { tail -20 "$SCRATCH/server.log"; fail "ui_test_email_smtp"; }
say "support request received with its headers and body; injected header refused; refused recipients said"
say "1 passed, 0 failed"
