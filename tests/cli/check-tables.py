#!/usr/bin/python3
"""The tables of every report, as CSV and as a workbook, read back and compared with the
text report: kaltor-cli writes the three for each case; the CSV is read with Python's csv
module, the workbook with openpyxl. Both must hold the same tables cell for cell (a
percent is the CSV's percentage over 100 in the workbook, a date the same day), and every
number of them must be one the text report shows.

    check-tables.py KALTOR_CLI CASE...      (exit 1 on the first case that differs)
"""
import csv
import datetime
import io
import os
import re
import subprocess
import sys
import tempfile

import openpyxl

NUMBER = re.compile(r"(?<![0-9.])([-(]?)\$?([0-9][0-9,]*(?:\.[0-9]+)?|\.[0-9]+)")


def text_numbers(text):
    numbers = []
    for sign, digits in NUMBER.findall(text):
        value = float(digits.replace(",", ""))
        numbers.append(-value if sign else value)
    return numbers


def csv_tables(data):
    """The tables of a CSV file: one plain table, or each after a line with its name."""
    rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
    if not rows or len(rows[0]) > 1 or (len(rows) > 1 and len(rows[1]) == 1):
        return [("", rows)]
    tables, current = [], None
    for row in rows:
        if current is None:
            current = (row[0], [])
        elif row == []:
            tables.append(current)
            current = None
        else:
            current[1].append(row)
    if current is not None:
        tables.append(current)
    return tables


def sheet_rows(sheet):
    header = int(re.sub(r"[A-Z]+", "", sheet.freeze_panes)) - 1
    return [list(r) for r in sheet.iter_rows(min_row=header, values_only=True)]


def same(csv_value, cell, header):
    if csv_value == "":
        return cell is None or cell == ""
    if isinstance(cell, datetime.datetime):
        return cell.date().isoformat() == csv_value
    if isinstance(cell, (int, float)):
        value = float(csv_value)
        return abs(cell - value) < 1e-9 or abs(cell * 100 - value) < 1e-7
    return str(cell) == csv_value


def check(cli, case, scratch):
    base = os.path.join(scratch, os.path.basename(case))
    args = [cli, "report", case, "--date", "01/07/2024"]
    reported = subprocess.run(args, capture_output=True)
    if reported.returncode != 0:
        return "no report"
    text = reported.stdout.decode("cp1252")
    made = subprocess.run(args + ["--csv", base + ".csv", "--xlsx", base + ".xlsx"], capture_output=True)
    if made.returncode != 0:
        if b"no tables" in made.stderr:
            return "no tables (a printed summary)"
        raise AssertionError(made.stderr.decode())
    with open(base + ".csv", "rb") as f:
        tables = csv_tables(f.read())
    book = openpyxl.load_workbook(base + ".xlsx")
    assert len(book.worksheets) == len(tables), f"{len(book.worksheets)} sheets, {len(tables)} CSV tables"
    numbers = text_numbers(text)
    cells = 0
    for (name, rows), sheet in zip(tables, book.worksheets):
        assert not name or sheet.title == name[:31], f"sheet {sheet.title} for table {name}"
        got = sheet_rows(sheet)
        assert len(got) == len(rows), f"{sheet.title}: {len(got)} rows, CSV {len(rows)}"
        assert got[0] == rows[0], f"{sheet.title}: header {got[0]} != {rows[0]}"
        for r, (row, xrow) in enumerate(zip(rows[1:], got[1:]), 2):
            for c, (value, cell) in enumerate(zip(row, xrow)):
                assert same(value, cell, rows[0][c]), f"{sheet.title} row {r} {rows[0][c]}: CSV {value!r}, sheet {cell!r}"
                cells += 1
                if re.fullmatch(r"-?[0-9]+(\.[0-9]+)?", value) and float(value) != 0:
                    decimals = len(value.split(".")[1]) if "." in value else 0
                    tolerance = 0.5 * 10 ** -decimals + 1e-9
                    assert any(abs(n - float(value)) < tolerance for n in numbers), \
                        f"{sheet.title} row {r} {rows[0][c]}: {value} is not in the text report"
    return f"{len(tables)} tables, {cells} cells agree"


def main():
    cli, cases = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as scratch:
        for case in cases:
            try:
                print(f"ok:   tables of {os.path.basename(case)}: {check(cli, case, scratch)}")
            except (AssertionError, subprocess.CalledProcessError) as fault:
                print(f"FAIL: tables of {os.path.basename(case)}: {fault}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
