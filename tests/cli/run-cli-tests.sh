#!/usr/bin/env bash
# End-to-end tests of kaltor-cli: solve and report on the case files in
# tests/cli/cases, the exit codes and messages of bad input, the PDF output read
# back with pdftotext, and a short run over random files.
#
#   tests/cli/run-cli-tests.sh [path/to/kaltor-cli]    (default: build/kaltor-cli)
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cli="${1:-${KALTOR_CLI:-$root/build/kaltor-cli}}"
cases="$here/cases"
golden="$here/golden"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=C TZ=UTC
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }
# No temporary file of ours may be left in a folder.
leftovers() { find "$@" \( -name 'wrk*.tmp' -o -name '.*.??????' \) 2> /dev/null; }

if [ ! -x "$cli" ]; then
    echo "FAIL: kaltor-cli not found at $cli (build it first)"
    exit 1
fi
command -v pdftotext > /dev/null || { echo "FAIL: pdftotext (poppler-utils) is not installed"; exit 1; }
cli="$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")"  # some checks run from another folder

# run EXPECTED_CODE STDERR_PART ARGS... : the exit code and a part of the one-line message.
run() {
    local want="$1" part="$2"
    shift 2
    timeout 60 "$cli" "$@" > "$scratch/out" 2> "$scratch/err"
    local code=$?
    local what="kaltor-cli $*"
    if [ "$code" != "$want" ]; then
        fail "$what: exit $code, wanted $want ($(head -c 300 "$scratch/err"))"
        return 1
    fi
    if [ -n "$part" ] && ! grep -qF -- "$part" "$scratch/err"; then
        fail "$what: stderr lacks \"$part\": $(head -c 300 "$scratch/err")"
        return 1
    fi
    pass "$what -> $code"
}

# ---------------------------------------------------------------- solve

for ini in "$cases"/*.ini; do
    name="$(basename "$ini" .ini)"
    run 0 "" solve "$ini" || continue
    cp "$scratch/out" "$scratch/$name.solved"
    while IFS= read -r line; do
        grep -qxF -- "$line" "$scratch/$name.solved" || fail "solve $name: no line \"$line\""
    done < "$cases/$name.expect"
    # The output is itself a case file, and solving it again changes nothing.
    run 0 "" solve "$scratch/$name.solved" && cmp -s "$scratch/out" "$scratch/$name.solved" ||
        fail "solve $name: solving the printed case again gave another case"
    # Numbered keys (rowN, interestN) print only where they hold a value.
    ! grep -E '^(row|interest[AB]?)[0-9]+=$' "$scratch/$name.solved" || fail "solve $name: prints empty numbered keys"
done

# Standard input, and a Windows-1252 case file printed back as UTF-8.
printf '[LoanCase]\r\nclientName=Caf\xe9\r\nprincipal=1200\r\nannualRate=10\r\npaymentCount=12\r\n' > "$scratch/cp1252.ini"
timeout 60 "$cli" solve - < "$scratch/cp1252.ini" > "$scratch/out" 2>&1 &&
    grep -qx "clientName=Café" "$scratch/out" && grep -qx "instalment=105.5" "$scratch/out" &&
    pass "solve - (Windows-1252 from standard input)" || fail "solve - with a Windows-1252 case: $(cat "$scratch/out")"

# ---------------------------------------------------------------- report

# Golden reports, one or more for every report mode and the tax summary: the File
# button's bytes, compared byte for byte. golden/NAME.report.txt is the report of the
# case cases/NAME.ini, or of golden/NAME.ini or golden/NAME.DCM where only the golden
# file uses the case; golden/manual.report.txt is the manual's.
for expected in "$golden"/*.report.txt; do
    name="$(basename "$expected" .report.txt)"
    if [ "$name" = manual ]; then
        source=(--manual)
    elif [ -f "$cases/$name.ini" ]; then
        source=("$cases/$name.ini" --date 01/07/2024)
    elif [ -f "$golden/$name.ini" ]; then
        source=("$golden/$name.ini" --date 01/07/2024)
    elif [ -f "$golden/$name.DCM" ]; then
        source=("$golden/$name.DCM" --date 01/07/2024)
    else
        fail "golden report $name has no case"
        continue
    fi
    run 0 "" report "${source[@]}" &&
        { cmp -s "$scratch/out" "$expected" && pass "report $name equals its golden file" ||
            fail "report $name differs from $expected"; }
    grep -q $'\r$' "$expected" || fail "golden report $name lost its CRLF line ends"
done

# --out writes the same bytes as standard output; --date is read as typed in a date box.
run 0 "" report "$cases/compound-instalment.ini" --date 010724 --out "$scratch/report.txt" &&
    { cmp -s "$scratch/report.txt" "$golden/compound-instalment.report.txt" && pass "--out equals standard output" ||
        fail "--out file differs from the golden report"; }
[ -s "$scratch/out" ] && fail "--out also wrote to standard output"
printf 'an older file\n' > "$scratch/keep.txt"
run 5 "" report "$cases/compound-rate.ini" --out "$scratch/no/such/dir/r.txt"
printf '[LoanCase]\nprincipal=1200\npaymentCount=12\n' > "$scratch/nosolution.ini"
run 4 "No Solution Possible - Check Input Data" report "$scratch/nosolution.ini" --out "$scratch/keep.txt"
grep -qx "an older file" "$scratch/keep.txt" && pass "a failed report leaves the earlier --out file" ||
    fail "a failed report replaced the --out file"

# PDF: every body line of the text report is in the PDF's text.
pdf_has_text_lines() {
    local ini="$1" pdf="$2" txt="$3"
    iconv -f CP1252 -t UTF-8 "$txt" | tr -d '\r' | sed 's/[[:space:]]\+/ /g; s/^ //; s/ $//' | grep -v '^$' | sort -u > "$scratch/want"
    pdftotext -layout "$pdf" - | sed 's/[[:space:]]\+/ /g; s/^ //; s/ $//' > "$scratch/got"
    local missing=0
    while IFS= read -r line; do
        grep -qF -- "$line" "$scratch/got" || { missing=$((missing + 1)); echo "  missing in PDF: $line"; }
    done < "$scratch/want"
    [ "$missing" = 0 ]
}
cat > "$scratch/lease.ini" <<'EOF'
[LoanCase]
loanKind=3
contractKind=1
clientName=Café Lease Pty Ltd
principal=30000
annualRate=8
paymentCount=36
residual=5000
gstOn=1
gstMethod=2
motorVehicle=Y
luxuryLimit=20000
privateUsePercent=25
showDates=1
firstPaymentDate=01/08/2024
lender=Big Bank
EOF
for ini in "$cases/compound-instalment.ini" "$scratch/lease.ini"; do
    name="$(basename "$ini" .ini)"
    run 0 "" report "$ini" --date 01/07/2024 --pdf "$scratch/$name.pdf" --out "$scratch/$name.txt" || continue
    [ "$(head -c 5 "$scratch/$name.pdf")" = "%PDF-" ] || fail "$name.pdf is not a PDF file"
    pdf_has_text_lines "$ini" "$scratch/$name.pdf" "$scratch/$name.txt" && pass "PDF of $name carries every line" ||
        fail "PDF of $name lacks lines of the text report"
done

# The manual.
run 0 "" report --manual && grep -q "KALTOR MANUAL" "$scratch/out" && ! grep -q $'\f' "$scratch/out" &&
    pass "manual as text" || fail "manual text"

# ---------------------------------------------------------------- help and errors

run 0 "" --help && for key in loanKind principal annualRate paymentCount instalment residual paymentsPerYear \
    advanceCount ruleOf78 unknown balloon balloonAmount clientName contractKind gstOn gstFreeAmount gstMethod \
    motorVehicle luxuryLimit privateUsePercent assetAcquired dateOfAcquisition lender contractNumber reportByYear \
    firstYearPayments showDates firstPaymentDate totalInterest; do
    grep -qE "^  $key " "$scratch/out" || fail "--help does not list $key"
done
for family in "rowN (N = 0..200)" "interestN (N = 1..200)" "interestAN (N = 1..200)" "interestBN (N = 1..200)"; do
    grep -qF "  $family " "$scratch/out" || fail "--help does not list $family"
done
! grep -qE '^  (row|interest[AB]?)[0-9]+ ' "$scratch/out" || fail "--help lists numbered keys one by one"
run 0 "" help solve && grep -q "kaltor-cli solve CASE... \[--format text|json|csv\]" "$scratch/out" || fail "help solve"
run 0 "" help solve && for key in title purchasePrice pvRate depreciationLimit taxRate opportunityCost termYears \
    paymentsPerYear paymentType hpRuleOf78 cashDepRate cashDepType leaseInitial leaseRate leaseResidual hpInitial \
    hpRate hpDepRate hpResidual hpDepType cashPresentValue leasePresentValue hpPresentValue cashRateOfReturn \
    leaseRateOfReturn hpRateOfReturn best heading originalCost lessorAcquired costFromLessor salesPrice \
    paymentCount payment leaseStart leaseEnd businessUse capitalExpenditure luxuryLimit transferDate actualProfit \
    notionalDepreciation deductibleLeaseCharges assessableProfit name salary qualifyingYears entitlementWeeks \
    startDate asAtDate daysNoEntitlement serviceDays liability invalidity retirementDate lumpSum unusedDays \
    usedBefore93 usedAfter93 taxedAt30 taxedMarginal balance age commencementDate minFactor maxFactor minPayment \
    maxPayment firstDate secondDate days years remainingDays impliedDecimal total; do
    grep -qE "^  $key " "$scratch/out" || fail "help solve does not list $key"
done
grep -qF "  amountN (N = 1..500) " "$scratch/out" || fail "help solve does not list amountN (N = 1..500)"
run 0 "" help report && grep -q -- "--pdf FILE" "$scratch/out" || fail "help report"

printf '[LoanCases]\nprincipal=1\n' > "$scratch/section.ini"
printf '[LoanCase]\nprincipal=1000\nrate=5\n' > "$scratch/key.ini"
printf '[LoanCase]\nprincipal=1000\nannualRate=5%%\n' > "$scratch/number.ini"
printf '[LoanCase]\nprincipal=1\n[LoanCase]\n' > "$scratch/two.ini"
mkdir -p "$scratch/folder.ini"
run 2 "no command given"
run 2 "unknown command" frobnicate
run 2 "solve needs a case file" solve
run 2 "--out and --pdf FILE take one case; for several use --out-dir DIR" report a.ini b.ini --out "$scratch/x.txt"
run 2 "- (standard input) is given twice" solve - - < /dev/null
run 2 "--format xml is not text, json or csv" solve a.ini --format xml
run 2 "--format belongs to the solve command" report a.ini --format json
run 2 "give --out or --out-dir, not both" report a.ini --out x.txt --out-dir "$scratch/x"
run 2 "--date belongs to the report command" solve "$cases/compound-rate.ini" --date 01/01/2024
run 2 "--out needs a value" report "$cases/compound-rate.ini" --out
run 2 "--date 31/02/2024 is not a date" report "$cases/compound-rate.ini" --date 31/02/2024
run 2 "--manual takes no case file" report --manual "$cases/compound-rate.ini"
run 2 "unknown option --verbose" report "$cases/compound-rate.ini" --verbose
run 2 "no help on" help nothing
# check-version without a server: nothing to contact (tools/test-version.sh runs it against real servers).
run 0 "" help check-version && grep -qF "5 the version could not be checked" "$scratch/out" || fail "help check-version"
run 2 "check-version takes no arguments" check-version now
run 5 "cannot check the version: No version server has been set up" check-version &&
    { [ "$(cat "$scratch/out")" = "installed=16.00" ] || fail "check-version without a server printed $(cat "$scratch/out")"; }
run 3 "unknown section [LoanCases]" solve "$scratch/section.ini"
run 3 "unknown key \"rate\" in [LoanCase]" solve "$scratch/key.ini"
run 3 "annualRate: \"5%\" is not a number" solve "$scratch/number.ini"
printf '[VariableLoan]\nrow0=01/07/2010, 1, 1\nrow201=01/08/2010\n' > "$scratch/row201.ini"
run 3 "line 3: key \"row201\" in [VariableLoan] is out of range (rowN takes N = 0..200)" solve "$scratch/row201.ini"
run 3 "a second section [LoanCase]" report "$scratch/two.ini"
run 3 "too large to be a case file" solve /dev/zero
run 4 "No Solution Possible - Check Input Data" solve "$scratch/nosolution.ini"
printf '[LeaseBuy]\ntermYears=51\n' > "$scratch/term51.ini"
run 4 "Term must not be more than 50 years" solve "$scratch/term51.ini"
run 4 "Term must not be more than 50 years" report "$scratch/term51.ini"
printf '[LeasedCarSale]\nlessorAcquired=1/7/99\nleaseStart=1/7/99\nleaseEnd=30/6/02\ntransferDate=30/6/02\n' > "$scratch/car1999.ini"
run 3 "no car limit is known for the income year of the lease start" solve "$scratch/car1999.ini"
printf '[LeasedCarSale]\nluxuryLimit=57466\n' > "$scratch/nostart.ini"
run 4 "Invalid Lease Start Date" solve "$scratch/nostart.ini"
# A figure its field cannot hold is refused naming the range; a report of figures beyond
# the range of numbers fails as solve does rather than printing "#".
printf '[CumulativeInvestment]\nopeningBalance=1000\ninflation=50000\n' > "$scratch/inflation.ini"
run 3 'inflation: "50000" is outside -32768 to 32767' solve "$scratch/inflation.ini"
printf '[CumulativeInvestment]\nperiodicPayment=9999999999\nannualReturn=999999\npaymentCount=9999\n' > "$scratch/huge.ini"
run 4 "the accumulated balance is beyond the range of numbers" report "$scratch/huge.ini" --out "$scratch/keep.txt"
grep -qx "an older file" "$scratch/keep.txt" || fail "a refused cumulative investment replaced the --out file"
printf '[LslCalculation]\nstartDate=01/04/77\nretirementDate=31/03/97\nlumpSum=18000\n' > "$scratch/lslnone.ini"
run 4 "Unused Leave must be >0" solve "$scratch/lslnone.ini"
run 4 "Unused Leave must be >0" report "$scratch/lslnone.ini"
printf '[LslProjection]\nstartDate=01/07/2000\nasAtDate=01/07/2010\nqualifyingYears=0\n' > "$scratch/lslzero.ini"
run 4 "An Error Has Occurred Error Message 11" solve "$scratch/lslzero.ini"
printf '[DaysBetween]\nfirstDate=01/01/2000\n' > "$scratch/days.ini"
run 4 "Invalid Date" solve "$scratch/days.ini"
run 3 "DaysBetween has no report" report "$scratch/days.ini"
printf '[ColumnAdder]\namount501=1\n' > "$scratch/adder501.ini"
run 3 "key \"amount501\" in [ColumnAdder] is out of range (amountN takes N = 1..500)" solve "$scratch/adder501.ini"
run 5 "cannot read $scratch/none.ini" solve "$scratch/none.ini"

# The column adder's import access code: only its salted hash reaches the settings file.
mkdir -p "$XDG_CONFIG_HOME/kaltor" && printf '; kept\n[KALTOR]\nwrkprint=Office\n' > "$XDG_CONFIG_HOME/kaltor/QUOREL.INI"
printf '123ABCD\n' | timeout 60 "$cli" set-import-code > "$scratch/out" 2> "$scratch/err" &&
    grep -qE '^caddcode=pbkdf2-sha256\$100000\$[0-9a-f]{32}\$[0-9a-f]{64}$' "$XDG_CONFIG_HOME/kaltor/QUOREL.INI" &&
    grep -qx '; kept' "$XDG_CONFIG_HOME/kaltor/QUOREL.INI" && grep -qx 'wrkprint=Office' "$XDG_CONFIG_HOME/kaltor/QUOREL.INI" &&
    ! grep -q 123ABCD "$XDG_CONFIG_HOME/kaltor/QUOREL.INI" && pass "set-import-code stores a salted hash" ||
    fail "set-import-code: $(cat "$scratch/err") $(cat "$XDG_CONFIG_HOME/kaltor/QUOREL.INI")"
printf '12ABCDE\n' > "$scratch/badcode"
run 2 "three digits followed by four capital letters" set-import-code < "$scratch/badcode"
run 2 "reads the code from standard input" set-import-code 123ABCD
run 5 "the folder $scratch/folder.ini holds no case files (*.ini)" solve "$scratch/folder.ini"

# ---------------------------------------------------------------- tables: CSV and workbook

# golden/NAME.tables.csv: the tables of the case NAME (found as for the golden reports),
# byte for byte.
for expected in "$golden"/*.tables.csv; do
    name="$(basename "$expected" .tables.csv)"
    source="$cases/$name.ini"
    [ -f "$source" ] || source="$golden/$name.ini"
    [ -f "$source" ] || source="$golden/$name.DCM"
    run 0 "" report "$source" --date 01/07/2024 --csv - &&
        { cmp -s "$scratch/out" "$expected" && pass "tables of $name equal their golden CSV" ||
            fail "tables of $name differ from $expected: $(diff "$scratch/out" "$expected" | head -5)"; }
done
# Every report's CSV and workbook, read back (csv module, openpyxl), hold the text's figures.
if /usr/bin/python3 -c "import openpyxl" 2> /dev/null; then
    /usr/bin/python3 "$here/check-tables.py" "$cli" "$cases"/*.ini "$golden"/*.ini "$golden"/*.DCM > "$scratch/tables.log" &&
        pass "CSV and workbook of every report hold the text report's figures" ||
        fail "tables: $(grep FAIL "$scratch/tables.log")"
else
    fail "python3-openpyxl is not installed: the workbooks cannot be read back"
fi
# The workbooks open in LibreOffice Calc: converted to CSV headless, the first sheet holds
# the first table's figures.
if command -v soffice > /dev/null; then
    for source in "$cases/compound-instalment.ini" "$cases/lease-buy-van.ini" "$golden/cgt-register.DCM"; do
        name="$(basename "${source%.*}")"
        run 0 "" report "$source" --date 01/07/2024 --csv "$scratch/$name.csv" --xlsx "$scratch/$name.xlsx" || continue
        HOME="$scratch/calc-home" timeout 120 soffice --headless --convert-to csv --outdir "$scratch/calc" \
            "$scratch/$name.xlsx" > "$scratch/calc.log" 2>&1
        /usr/bin/python3 "$here/check-calc.py" "$scratch/calc/$name.csv" "$scratch/$name.csv" > "$scratch/calc.check" 2>&1 &&
            pass "Calc opens the workbook of $name: $(cat "$scratch/calc.check")" ||
            fail "Calc and the workbook of $name: $(cat "$scratch/calc.check") $(tail -2 "$scratch/calc.log")"
    done
else
    fail "LibreOffice Calc (libreoffice-calc-nogui) is not installed: the workbooks cannot be opened"
fi
run 0 "" report "$cases/compound-instalment.ini" --date 01/07/2024 --csv "$scratch/t.csv" --xlsx "$scratch/t.xlsx" &&
    [ ! -s "$scratch/out" ] && [ "$(head -c 2 "$scratch/t.xlsx")" = "PK" ] &&
    pass "--csv and --xlsx write their files and nothing to standard output" || fail "--csv and --xlsx files"
cp "$scratch/t.csv" "$scratch/t.keep"
run 3 "no tables" report "$cases/quick-tax-weekly.ini" --csv "$scratch/t.csv" &&
    cmp -s "$scratch/t.csv" "$scratch/t.keep" && pass "a summary has no tables; the earlier CSV stays" ||
    fail "--csv of a printed summary"
run 5 "cannot write" report "$cases/compound-instalment.ini" --xlsx "$scratch/no/such/dir/t.xlsx"
run 2 "--csv and --xlsx FILE take one case" report "$cases/compound-instalment.ini" "$cases/lease-buy-van.ini" --csv x.csv
run 2 "--csv and --xlsx name the same file" report "$cases/compound-instalment.ini" --csv "$scratch/same" --xlsx "$scratch/same"
run 2 "--csv needs a value" report "$cases/compound-instalment.ini" --csv
run 0 "" report "$cases/compound-instalment.ini" "$cases/lease-buy-van.ini" --out-dir "$scratch/tables" --csv --xlsx &&
    [ -s "$scratch/tables/compound-instalment.csv" ] && [ -s "$scratch/tables/lease-buy-van.xlsx" ] &&
    [ ! -e "$scratch/tables/lease-buy-van.txt" ] && [ -z "$(leftovers "$scratch/tables")" ] &&
    pass "--out-dir with --csv --xlsx: NAME.csv and NAME.xlsx" || fail "--out-dir with --csv --xlsx: $(ls "$scratch/tables")"

# ---------------------------------------------------------------- no widgets

if command -v ldd > /dev/null; then
    ldd "$cli" | grep -q 'libQt6Widgets' && fail "kaltor-cli links the Qt Widgets library" ||
        pass "kaltor-cli links no Qt Widgets library"
    # Solving and text reports start no graphics, display, bus, network or workbook
    # library; a PDF, a workbook and the version check use them through kaltor-cli-full.
    graphics="$(ldd "$cli" | grep -E 'libQt6(Gui|DBus)|libX11|libxcb|libGL|libEGL|libOpenGL|libdbus|libfontconfig|libfreetype|libcurl|libxlsxwriter' )"
    [ -z "$graphics" ] && pass "kaltor-cli loads no Qt Gui, DBus, X11, GL, curl or workbook library" ||
        fail "kaltor-cli links graphics libraries: $graphics"
fi

# ---------------------------------------------------------------- output targets

ini="$cases/compound-instalment.ini"
run 0 "" report "$ini" --date 01/07/2024 --out "$scratch/golden.txt"
golden_txt="$scratch/golden.txt"

# A link is followed: its target is replaced and keeps its permissions; the link stays.
mkdir -p "$scratch/real"
printf 'old\n' > "$scratch/real/target.txt"; chmod 600 "$scratch/real/target.txt"
ln -s real/target.txt "$scratch/link.txt"
run 0 "" report "$ini" --date 01/07/2024 --out "$scratch/link.txt" &&
    [ -L "$scratch/link.txt" ] && cmp -s "$scratch/real/target.txt" "$golden_txt" &&
    [ "$(stat -c %a "$scratch/real/target.txt")" = 600 ] && pass "--out through a link replaces its target, mode kept" ||
    fail "--out through a link"
# A PDF keeps the umask for a new file and an existing file's mode.
( umask 077; "$cli" report "$ini" --pdf "$scratch/private.pdf" ) 2> "$scratch/err" &&
    [ "$(stat -c %a "$scratch/private.pdf")" = 600 ] && pass "a new PDF takes the umask" ||
    fail "a new PDF under umask 077 is $(stat -c %a "$scratch/private.pdf" 2>/dev/null): $(cat "$scratch/err")"
printf 'old' > "$scratch/kept.pdf"; chmod 640 "$scratch/kept.pdf"
run 0 "" report "$ini" --pdf "$scratch/kept.pdf" &&
    [ "$(stat -c %a "$scratch/kept.pdf")" = 640 ] && [ "$(head -c 5 "$scratch/kept.pdf")" = "%PDF-" ] &&
    pass "a replaced PDF keeps its mode" || fail "a replaced PDF lost its mode"
# Devices and descriptors are written through; /dev/null stays a device.
run 0 "" report "$ini" --date 01/07/2024 --out /dev/null && [ -c /dev/null ] && pass "--out /dev/null" ||
    fail "/dev/null is no longer a device"
"$cli" report "$ini" --date 01/07/2024 --out /dev/stdout > "$scratch/stdout.txt" 2> "$scratch/err" &&
    cmp -s "$scratch/stdout.txt" "$golden_txt" && pass "--out /dev/stdout" || fail "--out /dev/stdout: $(cat "$scratch/err")"
"$cli" report "$ini" --pdf /dev/stdout 2> "$scratch/err" | head -c 5 > "$scratch/pdfhead" &&
    [ "$(cat "$scratch/pdfhead")" = "%PDF-" ] && pass "--pdf /dev/stdout" || fail "--pdf /dev/stdout: $(cat "$scratch/err")"
run 5 "No space left on device" report "$ini" --out /dev/full
[ -c /dev/full ] || fail "/dev/full is no longer a device"
# A FIFO with a reader is written through; one without a reader is refused at once.
mkfifo "$scratch/fifo"
cat "$scratch/fifo" > "$scratch/from-fifo.txt" &
reader=$!
run 0 "" report "$ini" --date 01/07/2024 --out "$scratch/fifo"
wait "$reader"
cmp -s "$scratch/from-fifo.txt" "$golden_txt" && [ -p "$scratch/fifo" ] && pass "--out to a FIFO writes through it" ||
    fail "--out to a FIFO"
run 5 "a FIFO that no program is reading" report "$ini" --out "$scratch/fifo"
# Dangling and looping links are refused, and nothing is created.
ln -s "$scratch/nowhere/r.txt" "$scratch/dangling.txt"
ln -s loop2 "$scratch/loop1"; ln -s loop1 "$scratch/loop2"
run 5 "is a symbolic link to \"$scratch/nowhere/r.txt\", which does not exist" report "$ini" --out "$scratch/dangling.txt"
run 5 "is a symbolic link that loops" report "$ini" --pdf "$scratch/loop1"
[ ! -e "$scratch/nowhere" ] || fail "a dangling link's folder was created"
# The same file under two names is refused before anything is written.
( cd "$scratch" && "$cli" report "$ini" --out same.x --pdf ./same.x ) > /dev/null 2> "$scratch/err"
[ $? = 2 ] && grep -q "name the same file" "$scratch/err" && [ ! -e "$scratch/same.x" ] &&
    pass "--out same.x --pdf ./same.x refused" || fail "--out same.x --pdf ./same.x: $(cat "$scratch/err")"
run 2 "name the same file" report "$ini" --out "$scratch/link.txt" --pdf "$scratch/real/target.txt"

# ---------------------------------------------------------------- many cases in one run

batch="$scratch/batch"
mkdir -p "$batch"
cp "$cases/compound-instalment.ini" "$cases/sinking-fund.ini" "$batch/"
printf '[LoanCase]\nprincipal=abc\n' > "$batch/bad.ini"
ln -s "$scratch/nowhere/gone.ini" "$batch/gone.ini"
printf 'notes, not a case\n' > "$batch/notes.txt"
# Every good case is solved, each error is told with its file, the exit code is the worst.
run 5 "" solve "$batch"
grep -qF "kaltor-cli: $batch/bad.ini: line 2: principal: \"abc\" is not a number" "$scratch/err" &&
    grep -qF "kaltor-cli: cannot read $batch/gone.ini" "$scratch/err" && ! grep -q notes "$scratch/err" &&
    pass "solve FOLDER names each faulty case file" || fail "solve FOLDER messages: $(cat "$scratch/err")"
cp "$scratch/out" "$scratch/batch.solved"
{ "$cli" solve "$batch/compound-instalment.ini"; "$cli" solve "$batch/sinking-fund.ini"; } > "$scratch/one-by-one.solved"
cmp -s "$scratch/batch.solved" "$scratch/one-by-one.solved" && pass "solve FOLDER = each case solved on its own" ||
    fail "solve FOLDER differs from the cases solved one by one"
rm "$batch/gone.ini"
run 3 "bad.ini" solve "$batch/sinking-fund.ini" "$batch/bad.ini" "$batch/compound-instalment.ini"
grep -q '^\[SinkingFund\]' "$scratch/out" && grep -q '^\[LoanCase\]' "$scratch/out" &&
    pass "a bad case does not stop the cases after it" || fail "solve stopped at the bad case"
# Standard input holds several cases; a message names the case and the line of the whole input.
cat "$batch/sinking-fund.ini" "$batch/bad.ini" "$batch/compound-instalment.ini" > "$scratch/three.ini"
bad_line=$(( $(wc -l < "$batch/sinking-fund.ini") + 2 ))
run 3 "standard input, case 2: line $bad_line: principal" solve - < "$scratch/three.ini"
[ "$(grep -c '^\[' "$scratch/out")" = 2 ] && pass "solve - with three cases solves the two good ones" ||
    fail "solve - with three cases: $(cat "$scratch/out")"

# What reading a case tells (a CPI figure that cannot be used) is printed as a warning.
mkdir -p "$scratch/cpi-home/kaltor"
printf '0,0,0,0\r\n99999999999999999999,0,0,0\r\n' > "$scratch/cpi-home/kaltor/VUCON.DAT"
printf '[CgtRegister]\nrow1=BHP, Shares, N, 01/07/1990, 01/07/2000, 100, 1000, , , 3000\n' > "$scratch/cpi.ini"
XDG_DATA_HOME="$scratch/cpi-home" timeout 60 "$cli" solve "$scratch/cpi.ini" > "$scratch/out" 2> "$scratch/err"
grep -q "warning: CPI table VUCON.DAT: .*outside" "$scratch/err" && pass "solve tells the CPI table's problem" ||
    fail "solve of a register with a faulty CPI table: $(cat "$scratch/err")"

# JSON Lines, read back with Python's json module: every kind and every key of the help.
run 0 "" help solve --format json && cp "$scratch/out" "$scratch/kinds.json"
printf '[CgtRegister]\nclientName=Test\nentityType=0\nrow1=BHP, Shares, N, 01/07/1990, 01/07/2000, 100, 1000, , , 3000\n' \
    > "$batch/register.ini"
good=$(( $(ls "$cases"/*.ini | wc -l) + 4 ))
run 3 "" solve --format json "$cases" "$batch" "$golden/div7a-audit-trail.ini"
cp "$scratch/out" "$scratch/solved.jsonl"
python3 "$here/check-solve-json.py" "$scratch/kinds.json" "$scratch/solved.jsonl" "$good" > "$scratch/check" 2>&1 &&
    pass "solve --format json: $(tail -1 "$scratch/check")" || fail "solve --format json: $(head -5 "$scratch/check")"
python3 - "$scratch/solved.jsonl" "$batch/bad.ini" << 'PY' && pass "a failed case's JSON names its problem and key" ||
import json, sys
cases = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
bad = [c for c in cases if c["file"] == sys.argv[2]][0]["problem"]
assert bad == {"kind": "bad-case", "message": 'line 2: principal: "abc" is not a number', "field": "principal",
               "exitCode": 3}, bad
lease = [c for c in cases if c["file"].endswith("lease-buy-negative.ini")][0]
assert lease["results"]["cashRateOfReturn"] is None and "not positive" in lease["notApplicable"]["cashRateOfReturn"]
PY
    fail "the JSON of a failed or N/A case"
# CSV: one table per kind, a header of the keys.
run 0 "" solve --format csv "$cases/compound-instalment.ini" "$cases/sinking-fund.ini" "$cases/simple-instalment.ini"
python3 - "$scratch/out" << 'PY' && pass "solve --format csv gives one table per kind" || fail "solve --format csv: $(head -3 "$scratch/out")"
import csv, sys
tables = open(sys.argv[1], encoding="utf-8").read().split("\n\n")
assert len(tables) == 2, len(tables)
loans = list(csv.DictReader(tables[0].splitlines()))
assert len(loans) == 2 and loans[0]["file"].endswith("compound-instalment.ini") and "instalment" in loans[0]
fund = list(csv.DictReader(tables[1].splitlines()))
assert len(fund) == 1 and fund[0]["file"].endswith("sinking-fund.ini")
PY

# Reports to a folder: one file per case named after it, written whole; an earlier file
# of the same name is replaced, keeping its permissions.
reports="$scratch/reports"
mkdir -p "$reports"
printf 'an older report\n' > "$reports/compound-instalment.txt"
chmod 640 "$reports/compound-instalment.txt"
run 3 "bad.ini" report "$batch" --out-dir "$reports" --date 01/07/2024
cmp -s "$reports/compound-instalment.txt" "$golden_txt" && [ "$(stat -c %a "$reports/compound-instalment.txt")" = 640 ] &&
    [ -s "$reports/sinking-fund.txt" ] && [ -s "$reports/register.txt" ] && [ ! -e "$reports/bad.txt" ] &&
    [ -z "$(leftovers "$reports")" ] &&
    pass "report FOLDER --out-dir writes each good case's report" || fail "report --out-dir: $(ls -la "$reports")"
# Cases of the same name in two folders are both kept.
mkdir -p "$scratch/other"
cp "$cases/sinking-fund-part.ini" "$scratch/other/sinking-fund.ini"
run 0 "" report "$batch/sinking-fund.ini" "$scratch/other" --out-dir "$scratch/twice" --date 01/07/2024
[ -s "$scratch/twice/sinking-fund.txt" ] && [ -s "$scratch/twice/sinking-fund.ini.txt" ] &&
    pass "two cases of one name get two reports" || fail "two cases of one name: $(ls "$scratch/twice")"
run 0 "" report "$cases/compound-instalment.ini" "$golden/cgt-register.DCM" --out-dir "$scratch/pdfs" --pdf
[ "$(head -c 5 "$scratch/pdfs/compound-instalment.pdf")" = "%PDF-" ] &&
    [ "$(head -c 5 "$scratch/pdfs/cgt-register.pdf")" = "%PDF-" ] &&
    pass "report --out-dir --pdf writes a PDF per case" || fail "report --out-dir --pdf: $(ls "$scratch/pdfs")"
# A batch killed half way leaves every report it wrote whole, and no half-written one.
mkdir -p "$scratch/many"
for n in $(seq -w 1 300); do cp "$cases/lease-advance.ini" "$scratch/many/case-$n.ini"; done
"$cli" report "$cases/lease-advance.ini" --date 01/07/2024 --out "$scratch/lease.txt"
"$cli" report "$scratch/many" --out-dir "$scratch/killed" --date 01/07/2024 2> /dev/null &
batch_pid=$!
sleep 0.3
kill -KILL "$batch_pid" 2> /dev/null
wait "$batch_pid" 2> /dev/null
torn=0
for report in "$scratch/killed"/*.txt; do
    [ -e "$report" ] || continue
    cmp -s "$report" "$scratch/lease.txt" || torn=$((torn + 1))
done
[ "$torn" = 0 ] && pass "a killed batch leaves only whole reports ($(ls "$scratch/killed" | wc -l) written)" ||
    fail "a killed batch left $torn torn reports"
# SIGKILL leaves the temporary file of the report being written; the next write to that
# folder removes it once it is a day old.
rm -rf "$scratch/killed" "$scratch/many"

# ---------------------------------------------------------------- failures are never success

printf 'older report\n' > "$scratch/old.txt"; printf 'older pdf\n' > "$scratch/old.pdf"

# The spool cannot be created: exit 5 naming the cause, the older files untouched.
printf 'x' > "$scratch/notafolder"
for target in --out --pdf; do
    file="$scratch/old.txt"; [ "$target" = --pdf ] && file="$scratch/old.pdf"
    before="$(cat "$file")"
    TMPDIR="$scratch/notafolder" run 5 "the report's spool file could not be created in $scratch/notafolder: Not a directory" \
        report "$ini" "$target" "$file"
    [ "$(cat "$file")" = "$before" ] || fail "$target: a report without a spool replaced the older file"
done
TMPDIR="$scratch/notafolder" run 5 "spool file could not be created" report "$ini"
[ -s "$scratch/out" ] && fail "a report without a spool wrote to standard output"
# An empty TMPDIR is no folder: the spool goes to /tmp.
TMPDIR="" run 0 "" report "$ini" --date 01/07/2024 && cmp -s "$scratch/out" "$golden_txt" && pass "TMPDIR=\"\"" ||
    fail "TMPDIR=\"\" gave another report"

# The spool's folder fills up part way: a small tmpfs where this machine allows one,
# else a file size limit (which the output file shares).
long="$scratch/ruleof78.ini"
printf '[RuleOf78]\ntotalCharges=100000\npaymentCount=9999\nreportByYear=N\nfirstPaymentDate=01/07/2024\n' > "$long"
full="$scratch/full"
mkdir -p "$full"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k kaltor-test "$full" 2> /dev/null; then
    trap 'umount "$full" 2> /dev/null; rm -rf "$scratch"' EXIT
    limited() { TMPDIR="$full" timeout 120 "$cli" "$@"; }
    how="a full tmpfs"
else
    limited() { ( ulimit -f 64; trap '' XFSZ; TMPDIR="$full" exec timeout 120 "$cli" "$@" ); }
    how="a file size limit"
fi
for target in --out --pdf stdout; do
    file="$scratch/old.txt"; [ "$target" = --pdf ] && file="$scratch/old.pdf"
    before="$(cat "$file")"
    if [ "$target" = stdout ]; then
        limited report "$long" > "$scratch/out" 2> "$scratch/err"
    else
        limited report "$long" "$target" "$file" > "$scratch/out" 2> "$scratch/err"
    fi
    code=$?
    if [ "$code" = 5 ] && grep -q "spool file .* could not be written" "$scratch/err" &&
        [ "$(cat "$file")" = "$before" ] && [ ! -s "$scratch/out" ] && [ -z "$(leftovers "$scratch" "$full")" ]; then
        pass "a spool that fills up ($how, $target): exit 5, older file kept, nothing left behind"
    else
        fail "a spool that fills up ($how, $target): exit $code, $(cat "$scratch/err"), left: $(leftovers "$scratch" "$full")"
    fi
done
umount "$full" 2> /dev/null

# Interrupted: SIGINT and SIGTERM in the middle of a long PDF remove the spool and the
# partial output, and the exit code names the signal. (A background job starts with
# SIGINT ignored; env gives it back its default.)
spooldir="$scratch/spool"
mkdir -p "$spooldir"
for signal in INT TERM; do
    want=130; [ "$signal" = TERM ] && want=143
    before="$(cat "$scratch/old.pdf")"
    TMPDIR="$spooldir" env --default-signal=INT "$cli" report "$long" --pdf "$scratch/old.pdf" 2> "$scratch/err" &
    pid=$!
    seen=""
    for _ in $(seq 1 600); do
        if [ -n "$(find "$spooldir" -name 'wrk*.tmp')" ] && [ -n "$(find "$scratch" -maxdepth 1 -name '.old.pdf.*')" ]; then
            seen=yes; break
        fi
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.05
    done
    kill -"$signal" "$pid" 2> /dev/null
    wait "$pid"
    code=$?
    if [ -n "$seen" ] && [ "$code" = "$want" ] && [ -z "$(leftovers "$scratch" "$spooldir")" ] &&
        [ "$(cat "$scratch/old.pdf")" = "$before" ]; then
        pass "SIG$signal mid-report: exit $code, no temporary file left, older PDF kept"
    else
        fail "SIG$signal mid-report: seen=$seen exit $code, left: $(leftovers "$scratch" "$spooldir")"
    fi
done

# ---------------------------------------------------------------- odd inputs

# A section name is echoed with its control characters made harmless.
printf '[Loan\033[31mCase]\nprincipal=1\n' > "$scratch/escape.ini"
run 3 "unknown section [Loan?[31mCase]" solve "$scratch/escape.ini"
grep -q $'\033' "$scratch/err" && fail "an escape character reached the terminal"
printf '[LoanCase]\nprincipal=1\n[Sink\033]0;title\007Fund]\n' > "$scratch/escape2.ini"
run 3 "a second section [Sink?]0;title?Fund]" solve "$scratch/escape2.ini"
# solve's numbers always read back, however small or large.
printf '[VariableLoan]\nrow0=01/07/2010, 1e-300, 8\nrow1=31/07/2010\n' > "$scratch/tiny.ini"
printf '[CompoundAccrual]\nprincipal=1e-300\nannualRate=5\nperiods=2\n' > "$scratch/tiny2.ini"
for f in "$scratch/tiny.ini" "$scratch/tiny2.ini"; do
    run 0 "" solve "$f" && cp "$scratch/out" "$scratch/tiny.solved" &&
        grep -q '1e-300' "$scratch/tiny.solved" && run 0 "" solve "$scratch/tiny.solved" &&
        cmp -s "$scratch/out" "$scratch/tiny.solved" && pass "1e-300 is printed so that it reads back" ||
        fail "solve $(basename "$f") does not read back: $(cat "$scratch/tiny.solved")"
done
# help and --version fail when their output cannot be written.
for args in "--version" "help" "help solve"; do
    # shellcheck disable=SC2086
    "$cli" $args > /dev/full 2> "$scratch/err"
    code=$?
    [ "$code" = 5 ] && grep -q "cannot write to standard output" "$scratch/err" && pass "$args > /dev/full -> 5" ||
        fail "$args > /dev/full exits $code"
done
# A reader that closes the pipe early (| head) ends the run quietly with the exit code of
# a failed write, not by SIGPIPE; the spool goes with it. The manual is larger than a pipe holds.
mkdir -p "$scratch/pipe-spool"
for target in "" "--out /dev/stdout" "--pdf /dev/stdout"; do
    # shellcheck disable=SC2086
    TMPDIR="$scratch/pipe-spool" "$cli" report --manual $target 2> "$scratch/err" | head -c 10 > /dev/null
    code="${PIPESTATUS[0]}"
    [ "$code" = 5 ] && [ ! -s "$scratch/err" ] && [ -z "$(leftovers "$scratch/pipe-spool")" ] &&
        pass "report --manual $target | head -c 10 -> 5, quietly" ||
        fail "report --manual $target | head -c 10: exit $code, $(head -c 300 "$scratch/err") left: $(leftovers "$scratch/pipe-spool")"
done
# A case file that is a FIFO: read when a program writes it, given up when none does.
mkfifo "$scratch/case.fifo"
( sleep 1; cat "$cases/compound-rate.ini" > "$scratch/case.fifo" ) &
run 0 "" solve "$scratch/case.fifo"
wait
run 5 "nothing came from it for 10 seconds" solve "$scratch/case.fifo"
# A settings file that is a folder or a FIFO: the defaults, and a warning.
for kind in folder fifo; do
    rm -rf "$XDG_CONFIG_HOME/kaltor"; mkdir -p "$XDG_CONFIG_HOME/kaltor"
    if [ "$kind" = folder ]; then mkdir "$XDG_CONFIG_HOME/kaltor/QUOREL.INI"; else mkfifo "$XDG_CONFIG_HOME/kaltor/QUOREL.INI"; fi
    what="$kind"; [ "$kind" = fifo ] && what=FIFO
    run 0 "cannot be read: it is a $what" report "$ini" --pdf "$scratch/settings-$kind.pdf" &&
        [ "$(head -c 5 "$scratch/settings-$kind.pdf")" = "%PDF-" ] && pass "settings file a $kind: defaults used" ||
        fail "settings file a $kind"
    # Storing the import code there is refused in one sentence naming the file and why.
    settings="$XDG_CONFIG_HOME/kaltor/QUOREL.INI"
    printf '123ABCD\n' > "$scratch/code"
    run 5 "" set-import-code < "$scratch/code" &&
        [ "$(cat "$scratch/err")" = "kaltor-cli: Cannot write $settings: it is a $what" ] &&
        { [ -d "$settings" ] || [ -p "$settings" ]; } && pass "set-import-code onto a $kind: one clear sentence" ||
        fail "set-import-code onto a $kind: $(cat "$scratch/err")"
done
# Margins that leave no room on the page are named as such (no printer is involved), and
# the earlier PDF stays.
rm -rf "$XDG_CONFIG_HOME/kaltor"; mkdir -p "$XDG_CONFIG_HOME/kaltor"
printf '[KALTOR]\nitmgn=9000\nibmgn=9000\n' > "$XDG_CONFIG_HOME/kaltor/QUOREL.INI"
printf 'older pdf\n' > "$scratch/margins.pdf"
run 5 "The margins leave no room on the page: top 158.75 mm, bottom 158.75 mm, left 12.70 mm and right 12.70 mm" \
    report "$ini" --pdf "$scratch/margins.pdf" && ! grep -q "Printer Error" "$scratch/err" &&
    grep -qx "older pdf" "$scratch/margins.pdf" && pass "--pdf with margins that leave no room" ||
    fail "--pdf with margins that leave no room: $(cat "$scratch/err")"
rm -rf "$XDG_CONFIG_HOME/kaltor"

# ---------------------------------------------------------------- limits

# A case file may be as large as the largest case its kind takes: a register of 32767
# parcels solves, and what solve prints reads back. A kind of few keys stays small.
{ printf '[CgtRegister]\nclientName=Big Fund\n'
  awk 'BEGIN { for (i = 1; i <= 32767; i++) printf "row%d=BHP%d, Shares parcel %d, N, 01/07/1990, 01/07/2000, 100, 1000, , , 3000\n", i, i % 1000, i }'
} > "$scratch/register32767.ini"
run 0 "" solve "$scratch/register32767.ini" && grep -qx "held32767=Y" "$scratch/out" &&
    cp "$scratch/out" "$scratch/register32767.solved" && run 0 "" solve "$scratch/register32767.solved" &&
    pass "a register of 32767 parcels as a case file" || fail "a register of 32767 parcels as a case file"
{ printf '[LoanCase]\nprincipal=1200\nannualRate=10\npaymentCount=12\n'
  head -c 1200000 /dev/zero | tr '\0' '#' | fold -w 100
} > "$scratch/padded.ini"
run 3 "the case file is larger than any [LoanCase] case" solve "$scratch/padded.ini"
# The five bytes Windows-1252 has no character for are refused, naming the key, as any
# other character it cannot hold, from a Windows-1252 and from a UTF-8 case file alike.
for byte in 81 8D 8F 90 9D; do
    printf "[LoanCase]\nclientName=Caf\xe9 \x$byte\nprincipal=1200\nannualRate=10\npaymentCount=12\n" > "$scratch/byte.ini"
    run 3 "line 2: clientName: holds the character U+00$byte, which Windows-1252 text cannot hold" \
        report "$scratch/byte.ini" --out "$scratch/byte.txt"
    printf "[LoanCase]\nlender=Bank \xc2\x$byte\nprincipal=1200\nannualRate=10\npaymentCount=12\n" > "$scratch/byte.ini"
    run 3 "line 2: lender: holds the character U+00$byte" solve "$scratch/byte.ini"
done
[ -e "$scratch/byte.txt" ] && fail "a report was written with a byte that is no character"
# A register file: a field no box of the windows holds is refused, naming the file, the
# line and the limit; a register of more parcels than it holds says so as the data entry does.
dcm_header='1,"","Client","Details\xff0","30/06/2024"\r\n'
dcm_row='"BHP","Shares",100.9,123.4,15000,1000,10000,"N","01/08/2024","15/02/1990"\r\n'
{ printf '1,"","Ann\0'; head -c 4996 /dev/zero | tr '\0' 'n'; printf '","\xff0",""\r\n'; printf "$dcm_row"; } > "$scratch/LONG.DCM"
run 3 'LONG.DCM cannot be read as a capital gains register: line 1, clientName "Ann?nnn' report "$scratch/LONG.DCM" &&
    grep -q "holds a control character." "$scratch/err" && [ ! -s "$scratch/out" ] && pass "a 5,000-character client name" ||
    fail "a 5,000-character client name: $(head -c 300 "$scratch/err")"
printf "$dcm_header"'"BHP","Caf\xe9 \x9d",100.9,123.4,15000,1000,10000,"N","01/08/2024","15/02/1990"\r\n' > "$scratch/BYTE.DCM"
run 3 'BYTE.DCM cannot be read as a capital gains register: line 2, description "Caf' report "$scratch/BYTE.DCM" &&
    grep -q "holds the character U+009D, which Windows-1252 text cannot hold." "$scratch/err" ||
    fail "a register holding 0x9D: $(cat "$scratch/err")"
printf "$dcm_header"'"BHP","Shares",100.9,123.4,15000,1000,1e20,"N","01/08/2024","15/02/1990"\r\n' > "$scratch/COST.DCM"
run 3 'line 2, cost "1e20" is outside -9999999999999 to 99999999999999.' report "$scratch/COST.DCM"
{ printf '100000,"","Big","\xff2",""\r\n'
  awk 'BEGIN { for (i = 0; i < 100000; i++) printf "\"A\",\"a\",1,2,3,4,5,\"N\",\"01/07/2000\",\"01/07/1990\"\r\n" }'
} > "$scratch/BIG.DCM"
run 3 "The file BIG.DCM gives 100000 parcels. The register holds at most 32767 parcels." report "$scratch/BIG.DCM" &&
    ! grep -q "Error Message" "$scratch/err" || fail "a register of 100000 parcels: $(cat "$scratch/err")"

source "$here/div7a-yearend-tests.sh"

# ---------------------------------------------------------------- income year summary

# A register's income year: the summary's figures are results of solve, its report follows
# the schedule; a year or an earlier loss that cannot be one is a bad case.
printf '[CgtRegister]\nincomeYear=1900\nrow1=BHP, Shares, N, 01/07/1990, 01/07/2000, 100, 1000, , , 3000\n' \
    > "$scratch/year1900.ini"
run 3 "The income year 1900 is before 1986" solve "$scratch/year1900.ini"
printf '[CgtRegister]\nincomeYear=2001\npriorNetLoss2000=-5\n' > "$scratch/negativeloss.ini"
run 3 'priorNetLoss2000 "-5" is outside 0 to' solve "$scratch/negativeloss.ini"
printf '[CgtRegister]\nrow1=BHP, Shares, N, 01/07/1990, 01/07/2000, 100, 1000, , , 3000\n' > "$scratch/noyear.ini"
run 0 "" solve "$scratch/noyear.ini" && grep -qx "netCapitalGain=N/A" "$scratch/out" &&
    ! grep -q "^method1=" "$scratch/out" && pass "no income year: the summary's figures are N/A" ||
    fail "solve without incomeYear: $(grep -E 'netCapitalGain|method1' "$scratch/out")"
run 0 "" report "$scratch/noyear.ini" && ! grep -q "Income Year Summary" "$scratch/out" &&
    pass "no income year: the schedule alone" || fail "report without incomeYear printed a summary"

# ---------------------------------------------------------------- cgt-import

. "$here/cgt-import.sh"

# ---------------------------------------------------------------- random files

# Real binary, random input: an exit code of our own, never a crash or a hang.
seed_files=("$cases"/*.ini "$scratch/lease.ini")
for i in $(seq 1 150); do
    f="$scratch/random$i.ini"
    case $((i % 3)) in
        0) head -c $((RANDOM % 600)) /dev/urandom > "$f" ;;
        1) { echo "[LoanCase]"; head -c $((RANDOM % 200)) /dev/urandom | tr -c 'a-zA-Z0-9=.\n-' '='; } > "$f" ;;
        2) src="${seed_files[$((RANDOM % ${#seed_files[@]}))]}"
           # A valid case with one line's value replaced by random bytes.
           awk -v n=$((RANDOM % 12 + 2)) -v junk="$(head -c 12 /dev/urandom | tr -d '\0\n\r')" \
               'NR == n { sub(/=.*/, "=" junk) } { print }' "$src" > "$f" ;;
    esac
    for command in solve report; do
        timeout 30 "$cli" "$command" "$f" > /dev/null 2> "$scratch/err"
        code=$?
        case "$code" in
            0 | 3 | 4 | 5) ;;
            *) fail "$command on random file $i: exit $code $(head -c 200 "$scratch/err")"; cp "$f" "${TMPDIR:-/tmp}/kaltor-cli-failure-$i.ini" ;;
        esac
        [ "$(wc -l < "$scratch/err")" -le 1 ] || fail "$command on random file $i: more than one line on stderr"
    done
done
pass "random files"

# ---------------------------------------------------------------- data files of the user

# The user's own copies in the user data folder ($XDG_DATA_HOME/kaltor): read in place of
# the shipped ones, refused with the file, line and rule, named in the report's footer;
# a year added as rows; data lists the tables; selftest replays the published figures.
own="$XDG_DATA_HOME/kaltor"
shipped="$root/data"
mkdir -p "$own"
printf '[TaxCase]\nperiodIncome=1000\nfrequencyCode=W\ntaxYear=2027\n' > "$scratch/tax.ini"
run 0 "" selftest && grep -q "^All 6 groups agree" "$scratch/out" || fail "selftest on the shipped tables: $(tail -3 "$scratch/out")"
run 0 "" data && grep -q "^PPTAX.DAT (tax scales)" "$scratch/out" && grep -q "  2026-27: secondary" "$scratch/out" ||
    fail "data: $(head -5 "$scratch/out")"
run 0 "" data --format json && python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert [t["name"] for t in d["tables"]][:6] == ["PPTAX.DAT","PPTAXH.DAT","PPTAXS.DAT","PPTAXHS.DAT","CARLIMIT.CSV","DIV7ARATES.CSV"]' "$scratch/out" ||
    fail "data --format json"
run 0 "" report "$scratch/tax.ini" && ! grep -q "Uses your own" "$scratch/out" || fail "report without a copy of ours names one"
# One coefficient changed: 0.33 x 1000.99 - 185.1935 = 145.
awk '{ if ($0 ~ /^865,0\.3227,185\.1935\r?$/) last = NR; line[NR] = $0 } END { for (i = 1; i <= NR; ++i) print (i == last ? "865,0.3300,185.1935\r" : line[i]) }' \
    "$shipped/PPTAX.DAT" > "$own/PPTAX.DAT"
run 0 "" solve "$scratch/tax.ini" && grep -qx "netTaxPayable=145" "$scratch/out" || fail "solve with our own tax scales: $(grep netTax "$scratch/out")"
run 0 "" report "$scratch/tax.ini" && grep -q "Uses your own tax scales (.*PPTAX.DAT)" "$scratch/out" ||
    fail "report with our own tax scales lacks the footer line"
run 4 "" selftest; grep -q "DISAGREE  PAYG withholding" "$scratch/out" && grep -q "published 94, the tables give 101" "$scratch/out" ||
    fail "selftest with a changed coefficient does not name it"
# A bad line: refused, exit 3 for a case that needs the table.
sed '101s/.*/0,x,0\r/' "$shipped/PPTAX.DAT" > "$own/PPTAX.DAT"
run 3 "line 101 holds \"x\" where a number belongs" solve "$scratch/tax.ini"
grep -q "Your copy of PPTAX.DAT" "$scratch/err" || fail "the refusal does not name the file"
rm -f "$own/PPTAX.DAT"
sed 's/^2003,57009/2001,57009/' "$shipped/CARLIMIT.CSV" > "$own/CARLIMIT.CSV"
run 3 "the years must rise" solve "$cases/leased-car-sale.ini"
rm -f "$own/CARLIMIT.CSV"
# 2027-28 added as rows: the published tables' layout through build-tax-scales.
sed 's/^2,1282,0\.3227,185\.1935/2,1282,0.3300,185.1935/' "$root/tools/reference/payg/schedule1_2027.csv" > "$scratch/schedule1_2028.csv"
run 0 "" data build-tax-scales "$scratch/schedule1_2028.csv" && grep -q "PPTAX.DAT: tax years to 30 June 2028" "$scratch/out" ||
    fail "build-tax-scales: $(cat "$scratch/out")"
printf '[TaxCase]\nperiodIncome=1000\nfrequencyCode=W\ntaxYear=2028\n' > "$scratch/tax2028.ini"
run 0 "" solve "$scratch/tax2028.ini" && grep -qx "netTaxPayable=145" "$scratch/out" || fail "solve 2028 after build-tax-scales"
run 0 "" data && grep -q "  2027-28: your own copy" "$scratch/out" || fail "data does not list 2027-28 as our own"
run 0 "" selftest  # the published years still come out
cp "$scratch/schedule1_2028.csv" "$scratch/schedule1_2030.csv"
run 3 "add 2029 first" data build-tax-scales "$scratch/schedule1_2030.csv"
rm -f "$own"/PPTAX*.DAT

echo
if [ "$failures" -gt 0 ]; then
    echo "kaltor-cli tests: $failures failed"
    exit 1
fi
echo "kaltor-cli tests: all passed"
