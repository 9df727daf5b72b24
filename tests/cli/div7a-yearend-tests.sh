# kaltor-cli div7a-yearend: sourced by run-cli-tests.sh (uses its run, pass, fail, $cli,
# $scratch).

# ---------------------------------------------------------------- Division 7A year-end run

yearend="$scratch/yearend"
mkdir -p "$yearend"
# Entity files of the original layout, cut short after the last dated row (rows past the end
# of a file keep their defaults). Year indexes count from 1997: 27 = 2024, 29 = 2026.
# ALPHA1: $100,000 made in 2023-24, $15,000 repaid on 30/06/2025 against 2024-25's ATO
# minimum of $19,715.97: short by $4,715.97. BETA: $20,000 alike, $3,000 repaid against
# 20000 x 0.0877 / (1 - 1.0877^-7) = 3,943.19: short by $943.19.
d7m() { printf '"","%s",27,29,7,%s,1\r\n"01/07/2024",0,%s,%s,""\r\n"30/06/2025",%s,0,0,""\r\n' "$@"; }
d7m "Alpha Pty Ltd" 100000 100000 100000 -15000 > "$yearend/ALPHA1.D7M"
d7m "Beta Trust" 20000 20000 20000 -3000 > "$yearend/BETA.D7M"
printf 'not an entity file\r\n' > "$yearend/BROKEN.D7M"

run 3 "1 entity file of $yearend could not be read" div7a-yearend "$yearend" --year 2026 --date 01/07/2026
if grep -q "GRAND TOTAL: 2 loans, 2 clients" "$scratch/out" &&
    grep -q "FILES THAT COULD NOT BE READ: 1" "$scratch/out" &&
    grep -q "^BROKEN " "$scratch/out"; then
    pass "div7a-yearend: the loans, the grand total and the unreadable file"
else
    fail "div7a-yearend report: $(head -c 600 "$scratch/out")"
fi
run 3 "" div7a-yearend "$yearend" --year 2026 --csv - --out "$scratch/yearend.txt"
cmp -s "$scratch/yearend.txt" <("$cli" div7a-yearend "$yearend" --year 2026 2> /dev/null) ||
    fail "div7a-yearend --out writes what standard output gets"
python3 - "$scratch/out" << 'PY' && pass "div7a-yearend --csv read back" || fail "div7a-yearend --csv: $(head -c 600 "$scratch/out")"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
assert rows[0] == ["Year End Run"], rows[0]
head = rows[1]
table = [dict(zip(head, r)) for r in rows[2:] if len(r) == len(head)]
alpha = [r for r in table if r["Code"] == "ALPHA1"][0]
assert alpha["Client Name"] == "Alpha Pty Ltd" and alpha["Shortfall"] == "4715.97", alpha
grand = [r for r in table if r["Client Name"] == "Grand Total"][0]
assert grand["Shortfall"] == "5659.16" and grand["Paid 2024/25"] == "18000.00", grand
errors = rows[rows.index(["Files Not Read"]) + 2:]
assert [e[0] for e in errors if e] == ["BROKEN"], errors
PY
rm "$yearend/BROKEN.D7M"
run 0 "" div7a-yearend "$yearend" --year 2026
run 2 "--year needs the year end" div7a-yearend "$yearend"
run 2 "not a year of the benchmark rate file" div7a-yearend "$yearend" --year 1990
run 5 "cannot be read" div7a-yearend "$scratch/no-such-folder" --year 2026
