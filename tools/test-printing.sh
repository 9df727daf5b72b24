#!/usr/bin/env bash
# Printing through a real CUPS server: starts a private cupsd (its own config,
# spool and socket under a scratch directory; the machine's CUPS is left alone),
# adds a queue that writes each job into a PDF file and makes it the default,
# prints a three-page report from the printing window and checks the PDF with
# pdftotext. Then stops the server and checks that printing without any printer
# gives the "Printer Error" message.
#
#   tools/test-printing.sh [BUILD_DIR]      (default: build)
#   KALTOR_PRINT_KEEP=DIR keeps a copy of the PDFs it made.
#
# Skips (exit 0) only when cupsd cannot be started at all.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-${KALTOR_BUILD_DIR:-build}}
EXE="$BUILD/ui_tests_print"   # its class test_print_cups
QUEUE=KaltorPDF

say() { echo "test-printing: $*"; }
fail() { say "FAILED: $*"; exit 1; }
skip() { say "skipped: $*"; exit 0; }

command -v cupsd >/dev/null 2>&1 || skip "cupsd is not installed"
command -v lpadmin >/dev/null 2>&1 || fail "lpadmin is missing (cups-client)"
command -v pdftotext >/dev/null 2>&1 || fail "pdftotext is missing (poppler-utils)"
if [ ! -x "$EXE" ]; then
  cmake --build "$BUILD" --target ui_tests_print -j2
fi

SCRATCH=$(mktemp -d /tmp/kaltor-cups.XXXXXX)
CUPSD_PID=
cleanup() {
  if [ -n "$CUPSD_PID" ] && kill -0 "$CUPSD_PID" 2>/dev/null; then
    kill "$CUPSD_PID" 2>/dev/null || true
    wait "$CUPSD_PID" 2>/dev/null || true
  fi
  if [ -n "${KALTOR_PRINT_KEEP:-}" ]; then cp "$SCRATCH"/out/*.pdf "$KALTOR_PRINT_KEEP"/ 2>/dev/null || true; fi
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

mkdir -p "$SCRATCH"/{conf,spool/tmp,cache,state,log,run,out,home,xdg}
# The scheduler's filters run as lp: let them through the scratch tree.
chmod 755 "$SCRATCH" "$SCRATCH"/*
chmod 1777 "$SCRATCH/out" "$SCRATCH/spool/tmp"
chmod 700 "$SCRATCH/xdg"
SOCKET="$SCRATCH/run/cups.sock"
OUTPUT="$SCRATCH/out/printed.pdf"

cat >"$SCRATCH/conf/cupsd.conf" <<EOF
LogLevel info
Listen $SOCKET
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$SCRATCH/conf/cups-files.conf" <<EOF
ServerRoot $SCRATCH/conf
RequestRoot $SCRATCH/spool
TempDir $SCRATCH/spool/tmp
CacheDir $SCRATCH/cache
StateDir $SCRATCH/state
ErrorLog $SCRATCH/log/error_log
AccessLog $SCRATCH/log/access_log
PageLog $SCRATCH/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
SystemGroup root
Printcap $SCRATCH/run/printcap
Sandboxing Relaxed
EOF

export CUPS_SERVER="$SOCKET"
export CUPS_SERVERROOT="$SCRATCH/conf"
export HOME="$SCRATCH/home"

cupsd -f -c "$SCRATCH/conf/cupsd.conf" -s "$SCRATCH/conf/cups-files.conf" \
  >"$SCRATCH/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
running() { [ -S "$SOCKET" ] && lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }
for _ in $(seq 1 100); do
  running && break
  kill -0 "$CUPSD_PID" 2>/dev/null || break
  sleep 0.1
done
if ! running; then
  cat "$SCRATCH/log/cupsd.out" "$SCRATCH/log/error_log" 2>/dev/null | tail -20 || true
  CUPSD_PID=
  skip "cupsd could not be started in this environment"
fi
say "cupsd running (pid $CUPSD_PID)"

# A PDF printer (the generic PDF printer description of cups-filters) whose
# device is a file: the PDF the printer would be sent lands in the scratch tree.
PPD=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -r "$PPD" ] || fail "$PPD is missing (cups-filters)"
lpadmin -p "$QUEUE" -E -v "file://$OUTPUT" -P "$PPD" -o PageSize=A4 2>"$SCRATCH/log/lpadmin.err" ||
  { cat "$SCRATCH/log/lpadmin.err"; fail "lpadmin could not add the queue"; }
lpadmin -d "$QUEUE"
[ "$(lpstat -d)" = "system default destination: $QUEUE" ] || fail "the queue is not the default: $(lpstat -d)"

run_case() {
  QT_QPA_PLATFORM=offscreen KALTOR_CUPS_OUTPUT="$SCRATCH/out" KALTOR_CUPS_QUEUE="$QUEUE" \
    XDG_RUNTIME_DIR="$SCRATCH/xdg" "$EXE" test_print_cups "$1"
}

run_case print_three_pages || fail "printing from the window failed"

# Wait for the job to leave the queue and the file to be complete.
for _ in $(seq 1 600); do
  if [ -z "$(lpstat -o "$QUEUE" 2>/dev/null)" ] && [ -s "$OUTPUT" ]; then break; fi
  sleep 0.1
done
[ -s "$OUTPUT" ] || { tail -20 "$SCRATCH/log/error_log" || true; fail "the queue wrote no PDF"; }
head -c 1024 "$OUTPUT" | grep -aq '%PDF-' || fail "the queue's output is not a PDF"

check_pages() {  # file what
  local text pages
  text=$(pdftotext -layout "$1" - 2>/dev/null) || fail "$2: pdftotext could not read it"
  pages=$(printf '%s' "$text" | tr -cd '\f' | wc -c)
  [ "$pages" -eq 3 ] || fail "$2: $pages pages, expected 3"
  for page in 1 2 3; do
    local body
    body=$(printf '%s' "$text" | awk -v RS='\f' -v n="$page" 'NR == n')
    grep -q 'PRINT TEST REPORT' <<<"$body" || fail "$2: page $page has no heading"
    grep -q 'Calculated on 01/07/2024' <<<"$body" || fail "$2: page $page has no date line"
    grep -Eq "Page $page\$" <<<"$body" || fail "$2: page $page does not show Page $page"
  done
  for i in $(seq 1 120); do
    local line count
    line=$(printf 'Body line %04d amount %d.00' "$i" $((i * 25)))
    count=$(grep -c -- "$line\$" <<<"$text" || true)
    [ "$count" -eq 1 ] || fail "$2: '$line' printed $count times"
  done
  printf '%s' "$text"
}

check_pages "$OUTPUT" "printed PDF" >"$SCRATCH/out/printed.txt"
check_pages "$SCRATCH/out/direct.pdf" "PDF written straight" >"$SCRATCH/out/direct.txt"
# Same pages apart from where the printer's own margins move the text.
diff <(sed 's/^ *//' "$SCRATCH/out/printed.txt") <(sed 's/^ *//' "$SCRATCH/out/direct.txt") >/dev/null ||
  fail "the printed pages and the PDF written straight differ"
say "three pages printed through CUPS: headings, page numbers 1 to 3, every line once"

kill "$CUPSD_PID"
wait "$CUPSD_PID" 2>/dev/null || true
CUPSD_PID=
run_case no_printer_at_all || fail "printing without a printer"
say "no printer: the Printer Error message, no crash"
say "2 passed, 0 failed"
