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

if [ ! -x "$cli" ]; then
    echo "FAIL: kaltor-cli not found at $cli (build it first)"
    exit 1
fi
command -v pdftotext > /dev/null || { echo "FAIL: pdftotext (poppler-utils) is not installed"; exit 1; }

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

# The File button's bytes for the design's example, kept as a golden file.
run 0 "" report "$cases/compound-instalment.ini" --date 01/07/2024 &&
    { cmp -s "$scratch/out" "$golden/compound-instalment.report.txt" && pass "report bytes equal the golden file" ||
        fail "report of compound-instalment differs from $golden/compound-instalment.report.txt"; }
grep -q $'\r$' "$golden/compound-instalment.report.txt" || fail "golden report lost its CRLF line ends"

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
run 0 "" report --manual && grep -q "KALTOR PLUS MANUAL" "$scratch/out" && ! grep -q $'\f' "$scratch/out" &&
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
run 0 "" help solve && grep -q "kaltor-cli solve CASE.ini" "$scratch/out" || fail "help solve"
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
run 2 "one case file at a time" solve a.ini b.ini
run 2 "--date belongs to the report command" solve "$cases/compound-rate.ini" --date 01/01/2024
run 2 "--out needs a value" report "$cases/compound-rate.ini" --out
run 2 "--date 31/02/2024 is not a date" report "$cases/compound-rate.ini" --date 31/02/2024
run 2 "--manual takes no case file" report --manual "$cases/compound-rate.ini"
run 2 "unknown option --verbose" report "$cases/compound-rate.ini" --verbose
run 2 "no help on" help nothing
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
run 5 "it is a directory" solve "$scratch/folder.ini"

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

echo
if [ "$failures" -gt 0 ]; then
    echo "kaltor-cli tests: $failures failed"
    exit 1
fi
echo "kaltor-cli tests: all passed"
