#!/bin/sh
# Writes the published figures that `kaltor-cli selftest` (and Help -> About's self-test)
# replays against the tables in use into data/selftest/: unaltered copies of the reference
# tables they come from (see data/SOURCES.md, "Self-test figures").
#
#     tools/gen-selftest-data.sh [REFERENCE_DIR] [DATA_DIR]
#
# A test checks that data/selftest holds exactly these copies.
set -eu

here=$(dirname "$0")
reference=${1:-"$here/reference"}
data=${2:-"$here/../data"}
mkdir -p "$data/selftest"
for file in payg/weekly_table_samples.csv payg/weekly_table_samples_2027.csv payg/stsl_worked_examples.csv \
    refdata/car_limits.csv refdata/pvf_allocated_pension_schedules.csv; do
    name=$(basename "$file")
    cp "$reference/$file" "$data/selftest/.$name.tmp"
    mv "$data/selftest/.$name.tmp" "$data/selftest/$name"
done
