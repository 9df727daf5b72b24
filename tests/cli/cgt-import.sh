# kaltor-cli cgt-import: sourced by run-cli-tests.sh, whose run/pass/fail, $cli and
# $scratch it uses.

imports="$scratch/cgt-import"
mkdir -p "$imports"
printf 'Trade Date,Type,Symbol,Qty,Price,Commission,Contract Note\r\n%s\r\n%s\r\n%s\r\n' \
    '01/06/2024,Sell,XYZ,1500,4.00,19.95,CN3' '1/07/2020,Buy,xyz,1000,2.50,19.95,CN1' \
    '15/03/2023,Buy,XYZ,"1,000",$5.00,19.95,CN2' > "$imports/trades.csv"
register="$imports/CLIENT.DCM"

# has_row FILE TEXT: the register file holds a row line ending in TEXT.
has_row() { grep -qF -- "$2"$'\r' "$1" || fail "cgt-import: $1 has no row ending $2"; }

run 0 "" cgt-import "$imports/trades.csv" --register "$register" --dry-run &&
    grep -qx "parcelsAdded=2" "$scratch/out" && grep -qx "salesMade=1" "$scratch/out" ||
    fail "cgt-import --dry-run: $(cat "$scratch/out")"
[ ! -e "$register" ] || fail "cgt-import --dry-run wrote the register"

run 0 "" cgt-import "$imports/trades.csv" --register "$register"
# First in, first out: the 2020 parcel whole, 500 of the 2023 parcel, its other 500 unsold.
has_row "$register" ',3986.7,1000,2519.95,"N","01/06/2024","01/07/2020"'
has_row "$register" ',1993.35,500,2509.98,"N","01/06/2024","15/03/2023"'
has_row "$register" ',0,500,2509.97,"N","","15/03/2023"'
grep -qF '"TRADE","CN2"' "$register" || fail "cgt-import: the register does not remember the trades"
run 0 "" report "$register" --date 01/07/2024
cp "$register" "$imports/first.DCM"

# The same file again adds nothing and leaves the register's bytes as they were.
run 0 "" cgt-import "$imports/trades.csv" --register "$register" &&
    grep -qx "importedBefore=3" "$scratch/out" && grep -qx "parcelsAdded=0" "$scratch/out" ||
    fail "cgt-import a second time: $(cat "$scratch/out")"
cmp -s "$register" "$imports/first.DCM" || fail "cgt-import a second time changed the register"

# A bad line, and a sell of more than is held, add nothing and name their line.
printf 'Date,Action,Code,Quantity,Price\n02/06/2024,Buy,NEW,10,1\n03/06/2024,Buy,NEW,ten,1\n' > "$imports/bad.csv"
run 3 "Line 3: the quantity \"ten\" is not a number above 0" cgt-import "$imports/bad.csv" --register "$register"
printf 'Date,Action,Code,Quantity,Price\n02/06/2024,Sell,XYZ,501,1\n' > "$imports/oversold.csv"
run 3 "Line 2: Cannot sell 501 XYZ on 02/06/2024: 500 are held" \
    cgt-import "$imports/oversold.csv" --register "$register" --method lifo
cmp -s "$register" "$imports/first.DCM" || fail "cgt-import of a bad file changed the register"

# The transaction list, with a sale by the smallest net gain.
printf 'Date,Reference,Details,Debit($),Credit($),Balance($)\n%s\n%s\n%s\n' \
    '10/09/2020,C117745643,B 24931 DRO @ 0.125,3116.375,,1' '22/04/2021,DEM SPP,B 107142 DEM @ 0.28,30000,,1' \
    '5/05/2021,C117794351,S 50000 DEM @ 0.34,,16950,1' > "$imports/list.csv"
run 0 "" cgt-import "$imports/list.csv" --register "$imports/LIST.DCM" --method minimise
has_row "$imports/LIST.DCM" ',0,24931,3116.38,"N","","10/09/2020"'
has_row "$imports/LIST.DCM" ',16950,50000,14000.11,"N","05/05/2021","22/04/2021"'
has_row "$imports/LIST.DCM" ',0,57142,15999.89,"N","","22/04/2021"'

run 2 "--method" cgt-import "$imports/list.csv" --register "$imports/LIST.DCM" --method newest
run 2 "--register" cgt-import "$imports/list.csv"
run 5 "cannot read" cgt-import "$imports/missing.csv" --register "$imports/LIST.DCM"
printf 'not a register\r\n' > "$imports/BROKEN.DCM"
run 3 "BROKEN.DCM" cgt-import "$imports/list.csv" --register "$imports/BROKEN.DCM"
# A register that cannot be written stays as it was (exit 5).
if [ "$(id -u)" != 0 ]; then
    mkdir -p "$imports/locked" && cp "$imports/first.DCM" "$imports/locked/CLIENT.DCM"
    chmod 555 "$imports/locked"
    run 5 "cannot write" cgt-import "$imports/list.csv" --register "$imports/locked/CLIENT.DCM"
    cmp -s "$imports/locked/CLIENT.DCM" "$imports/first.DCM" || fail "cgt-import: a failed write changed the register"
    [ -z "$(leftovers "$imports/locked")" ] || fail "cgt-import: a failed write left a temporary file"
    chmod 755 "$imports/locked"
fi
