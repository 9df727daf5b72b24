#!/usr/bin/env bash
# Writes data/VUCON.DAT, the CPI table KALTOR ships, from the published CGT indexation CPI:
# refdata/cgt_cpi_ato.csv of the reference folder (year, quarter month, index, source), the
# figures the ATO publishes for indexing a cost base, September quarter 1985 to September
# quarter 1999, 1989-90 = 100.
#
# The file holds one line a year for 1950 ... 2049: the March, June, September and December
# figures x 100 separated by commas, CR LF line ends. Quarters before September 1985 (capital
# gains tax began on 20 September 1985) are 0. Indexation was frozen at the September 1999
# quarter, so every later quarter holds that quarter's figure.
#
# Usage: tools/make-vucon.sh [--csv FILE] [--stdout | --out FILE]
# Without --csv the table is read from tools/reference (or $KALTOR_REFERENCE_DIR).
# Exit status 3: the reference table was not found.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
csv=""
out="$repo/data/VUCON.DAT"
while [ $# -gt 0 ]; do
  case "$1" in
    --csv) csv="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --stdout) out="-"; shift ;;
    *) echo "usage: $0 [--csv FILE] [--stdout | --out FILE]" >&2; exit 2 ;;
  esac
done
if [ -z "$csv" ]; then
  for folder in "${KALTOR_REFERENCE_DIR:-}" "$repo/tools/reference"; do
    if [ -n "$folder" ] && [ -f "$folder/refdata/cgt_cpi_ato.csv" ]; then
      csv="$folder/refdata/cgt_cpi_ato.csv"
      break
    fi
  done
fi
if [ -z "$csv" ] || [ ! -f "$csv" ]; then
  echo "make-vucon: the reference table refdata/cgt_cpi_ato.csv was not found; give --csv" >&2
  exit 3
fi

if ! table="$(LC_ALL=C awk -F, '
  function fail(message) { print "make-vucon: " message > "/dev/stderr"; failed = 1; exit 1 }
  NR == 1 { next }
  /^[[:space:]]*$/ { next }
  {
    year = $1 + 0; month = $2 + 0; index_text = $3
    if (month != 3 && month != 6 && month != 9 && month != 12) fail(year " quarter month " month " is not a quarter end")
    # The index x 100 from its decimal text, so no binary rounding can creep in.
    if (index_text !~ /^[0-9]+(\.[0-9]?[0-9]?)?$/) fail(year "/" month " index " index_text " is not a figure of two decimals at most")
    n = split(index_text, part, ".")
    cents = (n > 1) ? part[2] : ""
    while (length(cents) < 2) cents = cents "0"
    key = year * 4 + month / 3 - 1
    if (key in figure) fail(year "/" month " appears twice")
    figure[key] = part[1] * 100 + cents
  }
  END {
    if (failed) exit 1
    first = 1985 * 4 + 2; frozen = 1999 * 4 + 2   # September 1985, September 1999
    count = 0
    for (k in figure) {
      if (k < first || k > frozen) fail("a quarter outside September 1985 to September 1999")
      count++
    }
    if (count != frozen - first + 1) fail("the table does not hold every quarter from September 1985 to September 1999")
    for (year = 1950; year <= 2049; year++) {
      line = ""
      for (q = 0; q < 4; q++) {
        k = year * 4 + q
        value = (k < first) ? 0 : (k <= frozen ? figure[k] : figure[frozen])
        line = line (q ? "," : "") value
      }
      printf "%s\r\n", line
    }
  }' "$csv" && printf x)"; then
  exit 1
fi
table="${table%x}"
if [ "$out" = "-" ]; then
  printf '%s' "$table"
else
  printf '%s' "$table" > "$out"
fi
