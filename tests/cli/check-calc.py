#!/usr/bin/python3
"""A workbook as LibreOffice Calc reads it: `soffice --headless --convert-to csv` turns the
first worksheet into CSV, which must hold the first table of the report's own CSV with the
same figures (Calc shows money with thousands separators and percent with "%", so the
cells are compared as numbers where they are numbers).

    check-calc.py CALC.csv REPORT.csv
"""
import csv
import datetime
import sys


def same_day(iso, shown):
    """A date cell: ours in ISO form, Calc's in the short form of its locale (the test
    machine's may put the month first)."""
    try:
        day = datetime.date.fromisoformat(iso.strip())
    except ValueError:
        return False
    for form in ("%d/%m/%Y", "%m/%d/%Y", "%d/%m/%y", "%m/%d/%y"):
        try:
            if datetime.datetime.strptime(shown.strip(), form).date() == day:
                return True
        except ValueError:
            pass
    return False


def value(cell):
    text = cell.strip().replace(",", "")
    percent = text.endswith("%")
    if percent:
        text = text[:-1]
    try:
        number = float(text)
    except ValueError:
        return cell.strip()
    return round(number / 100 if percent else number, 6)


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace", newline="") as f:
        calc = list(csv.reader(f))
    with open(sys.argv[2], encoding="utf-8", newline="") as f:
        text = f.read()
    # The report's first table: a one-table report is the whole file; otherwise the part
    # after the first table's name line, up to the empty line before the next.
    blocks = text.replace("\r\n", "\n").split("\n\n")
    lines = blocks[0].split("\n")
    if len(blocks) > 1:
        lines = lines[1:]
    own = [row for row in csv.reader(lines) if row]
    header = own[0]
    start = next((i for i, row in enumerate(calc) if row[: len(header)] == header), None)
    if start is None:
        print(f"Calc's sheet has no header row {header}")
        sys.exit(1)
    percent_columns = set()
    for offset, row in enumerate(own[1:], 1):
        theirs = calc[start + offset][: len(row)]
        for column, (mine, cell) in enumerate(zip(row, theirs)):
            a, b = value(mine), value(cell)
            if a == b or same_day(mine, cell):
                continue
            # The CSV writes a percent as its figure (7.50), Calc as 7.50%.
            if isinstance(a, float) and isinstance(b, float) and abs(a / 100 - b) < 1e-9:
                percent_columns.add(column)
                continue
            print(f"row {offset}, column {header[column]}: ours {mine!r}, Calc {cell!r}")
            sys.exit(1)
    print(f"{len(own) - 1} rows agree")


if __name__ == "__main__":
    main()
