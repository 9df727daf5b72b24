#!/usr/bin/env bash
# The version check against real FTP servers: starts two private ones on the
# loopback interface (tools/test-version-server.py, Debian's python3-pyftpdlib and,
# for TLS, python3-openssl) with a read-only account serving current/version.txt and
# newer/version.txt: a plain one that refuses AUTH TLS (and takes anonymous logins)
# and an FTPS one with a certificate made here for the run. It runs the version
# window's cases (ui_test_version_ftp) and kaltor-cli check-version against both,
# stops the servers and checks that the window then gives its one warning and closes
# within the timeout, and that check-version exits 5.
#
#   tools/test-version.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-${KALTOR_BUILD_DIR:-build}}
EXE="$BUILD/ui_tests_supplier"   # its class test_version_ftp
CLI="$BUILD/kaltor-cli"
PYTHON=/usr/bin/python3   # Debian's, which has the packages of tools/packages.txt

say() { echo "test-version: $*"; }
fail() { say "FAILED: $*"; exit 1; }

"$PYTHON" -c 'import pyftpdlib' 2>/dev/null || fail "python3-pyftpdlib is missing (tools/install-deps.sh)"
"$PYTHON" -c 'import OpenSSL' 2>/dev/null || fail "python3-openssl is missing (tools/install-deps.sh)"
command -v openssl >/dev/null || fail "openssl is missing (tools/install-deps.sh)"
if [ ! -x "$EXE" ] || [ ! -x "$CLI" ]; then
  cmake --build "$BUILD" --target ui_tests_supplier kaltor-cli -j2
fi

SCRATCH=$(mktemp -d /tmp/kaltor-ftp.XXXXXX)
PLAIN_PID=
TLS_PID=
stop_servers() {
  local pid
  for pid in $PLAIN_PID $TLS_PID; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  PLAIN_PID=
  TLS_PID=
}
cleanup() {
  stop_servers
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
mkdir -p "$SCRATCH"/{root/current,root/newer,root/other,xdg,config/kaltor,data,tls}
chmod 700 "$SCRATCH/xdg"
printf '"CG(3.10)KL(16.00)DV(2.05)",2025-07-01\r\n' >"$SCRATCH/root/current/version.txt"
printf 'CG(3.10)KL(17.00)DV(2.05)\r\n' >"$SCRATCH/root/newer/version.txt"
printf 'CG(3.10)DV(2.05)\r\n' >"$SCRATCH/root/other/version.txt"

# A certificate authority of this run only, and the FTPS server's certificate for
# 127.0.0.1 issued by it. The client trusts it through the CaFile setting of the test's
# own settings file; nothing else on the machine does.
TLS="$SCRATCH/tls"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KALTOR test authority" \
  -keyout "$TLS/ca.key" -out "$TLS/ca.pem" 2>/dev/null || fail "openssl could not make the test authority"
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$TLS/server.key" -out "$TLS/server.csr" \
  2>/dev/null || fail "openssl could not make the server key"
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' >"$TLS/server.ext"
openssl x509 -req -in "$TLS/server.csr" -CA "$TLS/ca.pem" -CAkey "$TLS/ca.key" -CAcreateserial -days 2 \
  -extfile "$TLS/server.ext" -out "$TLS/server.pem" 2>/dev/null || fail "openssl could not sign the server certificate"
export KALTOR_FTPS_CA="$TLS/ca.pem"

export KALTOR_FTP_USER=kaltor
KALTOR_FTP_PASSWORD=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
export KALTOR_FTP_PASSWORD
export KALTOR_FTP_COMMANDS="$SCRATCH/plain-commands"
: >"$KALTOR_FTP_COMMANDS"

# start_server NAME ARGS...: starts a server, waits for its port and prints it.
start_server() {
  local name=$1
  shift
  "$PYTHON" tools/test-version-server.py --root "$SCRATCH/root" --user "$KALTOR_FTP_USER" \
    --port-file "$SCRATCH/$name.port" --log "$SCRATCH/$name.log" --lifetime 600 "$@" >"$SCRATCH/$name.out" 2>&1 &
  echo $! >"$SCRATCH/$name.pid"
  for _ in $(seq 1 100); do
    [ -s "$SCRATCH/$name.port" ] && break
    kill -0 "$(cat "$SCRATCH/$name.pid")" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$SCRATCH/$name.port" ] || { cat "$SCRATCH/$name.out" "$SCRATCH/$name.log" 2>/dev/null; fail "the $name FTP server did not start"; }
}
start_server plain --anonymous --commands "$KALTOR_FTP_COMMANDS"
PLAIN_PID=$(cat "$SCRATCH/plain.pid")
start_server tls --tls "$TLS/server.pem" "$TLS/server.key"
TLS_PID=$(cat "$SCRATCH/tls.pid")
export KALTOR_FTP_PORT KALTOR_FTPS_PORT
KALTOR_FTP_PORT=$(cat "$SCRATCH/plain.port")
KALTOR_FTPS_PORT=$(cat "$SCRATCH/tls.port")
say "plain FTP server on 127.0.0.1:$KALTOR_FTP_PORT (pid $PLAIN_PID), FTPS on 127.0.0.1:$KALTOR_FTPS_PORT (pid $TLS_PID)"

run_case() {
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=UTC XDG_RUNTIME_DIR="$SCRATCH/xdg" \
    XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data" timeout 120 "$EXE" test_version_ftp "$@"
}

run_case || { tail -20 "$SCRATCH/plain.log" "$SCRATCH/tls.log" 2>/dev/null; fail "ui_test_version_ftp"; }
say "window: FTPS and ftp with TLS, no password to a server without TLS, anonymous FTP, an untrusted"
say "certificate, a wrong password and a missing folder checked"

# ---- kaltor-cli check-version, with its own settings and password file -----------------
CLI_PASSED=0
# check_version CODE STDOUT STDERR_PART SERVER PORT ACCOUNT FOLDER CAFILE: writes the
# settings, runs check-version and checks its exit code, its whole output and a part of
# its message.
check_version() {
  local want=$1 out=$2 part=$3 server=$4 port=$5 account=$6 folder=$7 ca=$8
  printf '[VersionCheck]\r\nServer=%s\r\nPort=%s\r\nAccount=%s\r\nFolder=%s\r\nTimeout=5\r\nCaFile=%s\r\n' \
    "$server" "$port" "$account" "$folder" "$ca" >"$SCRATCH/config/kaltor/QUOREL.INI"
  local code=0
  LC_ALL=C.UTF-8 TZ=UTC XDG_RUNTIME_DIR="$SCRATCH/xdg" XDG_CONFIG_HOME="$SCRATCH/config" \
    XDG_DATA_HOME="$SCRATCH/data" timeout 60 "$CLI" check-version >"$SCRATCH/cli.out" 2>"$SCRATCH/cli.err" || code=$?
  local what="check-version $server:$port account '$account' folder $folder"
  [ "$code" = "$want" ] || fail "$what: exit $code, wanted $want ($(cat "$SCRATCH/cli.err"))"
  [ "$(cat "$SCRATCH/cli.out")" = "$(printf "$out")" ] || fail "$what: printed $(cat "$SCRATCH/cli.out")"
  [ -z "$part" ] || grep -qF -- "$part" "$SCRATCH/cli.err" || fail "$what: the message lacks \"$part\": $(cat "$SCRATCH/cli.err")"
  CLI_PASSED=$((CLI_PASSED + 1))
}
printf 'machine 127.0.0.1 login %s password %s\n' "$KALTOR_FTP_USER" "$KALTOR_FTP_PASSWORD" >"$SCRATCH/config/kaltor/netrc"
chmod 600 "$SCRATCH/config/kaltor/netrc"
check_version 0 'installed=16.00\nlatest=16.00' "" ftps://127.0.0.1 "$KALTOR_FTPS_PORT" kaltor current "$KALTOR_FTPS_CA"
check_version 1 'installed=16.00\nlatest=17.00' "" ftps://127.0.0.1 "$KALTOR_FTPS_PORT" kaltor newer "$KALTOR_FTPS_CA"
check_version 0 'installed=16.00\nlatest=16.00' "" ftp://127.0.0.1 "$KALTOR_FTP_PORT" "" current ""
plain_before=$(grep -c . "$KALTOR_FTP_COMMANDS" || true)
check_version 5 'installed=16.00' "does not offer an encrypted connection, so your password was not sent" \
  ftp://127.0.0.1 "$KALTOR_FTP_PORT" kaltor current ""
tail -n +"$((plain_before + 1))" "$KALTOR_FTP_COMMANDS" | grep -qxE 'USER|PASS' &&
  fail "check-version: the plain server received a login"
check_version 5 'installed=16.00' "Unable to establish connection to the version server 127.0.0.1 on port" \
  ftps://127.0.0.1 "$KALTOR_FTPS_PORT" kaltor current ""
check_version 5 'installed=16.00' "does not list this program (KL)" \
  ftps://127.0.0.1 "$KALTOR_FTPS_PORT" kaltor other "$KALTOR_FTPS_CA"
say "kaltor-cli check-version: same (0), newer (1), anonymous FTP (0), no TLS for a password (5, nothing"
say "sent), an untrusted certificate (5), a file that does not list KALTOR (5) checked"

stop_servers
KALTOR_FTP_DOWN=1 run_case server_down || fail "server down"
say "server down: the one warning, the window closed within the timeout"
check_version 5 'installed=16.00' "Unable to establish connection to the version server 127.0.0.1 on port" \
  ftps://127.0.0.1 "$KALTOR_FTPS_PORT" kaltor current "$KALTOR_FTPS_CA"
say "server down: check-version exits 5"
say "passed (window cases and $CLI_PASSED check-version runs)"
