#!/bin/sh
# Writes the car depreciation cost limit by income year (data/CARLIMIT.CSV) from the
# published table kept beside this script (year_ending,limit,source; see data/SOURCES.md):
#
#     tools/gen-carlimit.sh [car_limits.csv] > data/CARLIMIT.CSV
#
# The output has one line a year, "year the income year ends,limit in whole dollars",
# under the header "income_year_ending,car_limit". A malformed source stops with a
# message and no output.
set -eu

source_file=${1:-"$(dirname "$0")/reference/refdata/car_limits.csv"}

# 2026-27 (year ending 2027) is left out: its only sources are two unnamed third-party
# code repositories, with no published ATO figure seen. Add it back here once one is.
unpublished_years=" 2027 "

awk -F, -v skip="$unpublished_years" '
    { sub(/\r$/, "") }
    NR == 1 {
        if ($1 != "year_ending" || $2 != "limit") { print "unexpected header: " $0 > "/dev/stderr"; bad = 1; exit 1 }
        next
    }
    /^[[:space:]]*$/ { next }
    {
        if ($1 !~ /^[0-9][0-9][0-9][0-9]$/ || $2 !~ /^[0-9]+$/) {
            print "line " NR ": not a year and a whole-dollar limit: " $0 > "/dev/stderr"; bad = 1; exit 1
        }
        if ($1 + 0 <= last) { print "line " NR ": years out of order" > "/dev/stderr"; bad = 1; exit 1 }
        last = $1 + 0
        if (index(skip, " " $1 " ") > 0) next
        rows[++count] = $1 "," ($2 + 0)
    }
    END {
        if (bad) exit 1
        if (count == 0) { print "no rows" > "/dev/stderr"; exit 1 }
        print "income_year_ending,car_limit"
        for (i = 1; i <= count; ++i) print rows[i]
    }
' "$source_file"
