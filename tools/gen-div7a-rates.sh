#!/bin/sh
# Writes the Division 7A benchmark interest rates (data/DIV7ARATES.CSV) from the published
# table kept beside this script (year_ending_30_june,rate_percent,source; see
# data/SOURCES.md):
#
#     tools/gen-div7a-rates.sh [div7a_benchmark_rates.csv] > data/DIV7ARATES.CSV
#
# The output has the header "year_end,rate_percent,estimated,source" and one line a year
# from the year ending 30 June 1997. Every rate of the published table is a published one,
# so none is marked as an estimate. A malformed source stops with a message and no output.
set -eu

source_file=${1:-"$(dirname "$0")/reference/refdata/div7a_benchmark_rates.csv"}

awk '
    function fail(message) { print "line " NR ": " message > "/dev/stderr"; bad = 1; exit 1 }
    function quoted(text) { gsub(/"/, "\"\"", text); return "\"" text "\"" }
    { sub(/\r$/, "") }
    NR == 1 {
        if ($0 != "year_ending_30_june,rate_percent,source") fail("unexpected header: " $0)
        out = "year_end,rate_percent,estimated,source\n"
        # Division 7A began with loans made from 4 December 1997, and no benchmark rate was
        # published for the years ending 1997 and 1998; the 7.00 of the earlier rate table
        # stays so that cases stored with these years work out as before.
        early = "Not a published benchmark rate: Division 7A applies to loans made from 4 December 1997, and the first published rate, 6.7% for the year of income commencing 1 July 1998 (TD 98/21), is also the one for loans made between 4 December 1997 and 30 June 1998. 7.00 is the rate of KALTOR'"'"'s earlier table, kept so that cases stored with this year work out as before."
        out = out "1997,7.00,no," quoted(early) "\n"
        out = out "1998,7.00,no," quoted(early) "\n"
        last = 1998
        next
    }
    /^[[:space:]]*$/ { next }
    {
        c1 = index($0, ","); year = substr($0, 1, c1 - 1); rest = substr($0, c1 + 1)
        c2 = index(rest, ","); rate = substr(rest, 1, c2 - 1); src = substr(rest, c2 + 1)
        if (c1 == 0 || c2 == 0) fail("not a year, a rate and a source: " $0)
        if (year !~ /^[0-9][0-9][0-9][0-9]$/) fail("not a four-digit year: " year)
        if (rate !~ /^[0-9]+\.[0-9][0-9]$/) fail("not a rate with two decimals: " rate)
        if (year + 0 != last + 1) fail("year " year " does not follow " last)
        last = year + 0
        if (src ~ /^".*"$/) { src = substr(src, 2, length(src) - 2); gsub(/""/, "\"", src) }
        if (src == "") fail("no source for " year)
        out = out year "," rate ",no," quoted(src) "\n"
    }
    END {
        if (bad) exit 1
        if (NR < 2) { print "no rates in the source" > "/dev/stderr"; exit 1 }
        printf "%s", out
    }
' "$source_file"
