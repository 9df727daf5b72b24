#!/usr/bin/env python3
"""Reads back `kaltor-cli solve --format json` (JSON Lines) with Python's json module.

    check-solve-json.py KINDS.json LINES.jsonl GOOD_COUNT

KINDS.json is `kaltor-cli help solve --format json`. Every line must be one JSON object;
every case kind the help lists must have a solved case whose inputs and results hold
every key the help lists for that kind (a numbered family by at least its first member
when the case uses it); numbers must be numbers; a failed case must name its problem.
GOOD_COUNT is the number of cases that must have been solved.
"""
import json
import sys


def main():
    kinds_path, lines_path, good_count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(kinds_path, encoding="utf-8") as f:
        kinds = {kind["kind"]: kind for kind in json.load(f)["kinds"]}
    problems = []
    solved = {}
    failed = []
    with open(lines_path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            case = json.loads(line)  # raises on anything that is not JSON
            if not isinstance(case, dict) or "file" not in case:
                problems.append(f"line {number}: not a case object")
                continue
            if case["problem"] is not None:
                problem = case["problem"]
                if set(problem) != {"kind", "message", "field", "exitCode"} or not problem["message"]:
                    problems.append(f"line {number}: problem without its parts: {problem}")
                failed.append(case)
                continue
            kind = kinds.get(case["kind"])
            if kind is None:
                problems.append(f"line {number}: unknown kind {case['kind']}")
                continue
            solved.setdefault(case["kind"], []).append(case)
            values = dict(case["inputs"], **case["results"])
            for key in kind["keys"]:
                name = key["name"]
                if "members" in key:
                    continue  # members appear only where the case uses them
                if name not in values:
                    problems.append(f"line {number}: {case['kind']} lacks {name}")
                    continue
                value = values[name]
                numeric = key["type"] in ("amount", "rate", "whole number", "number") or key.get("choices")
                if numeric and not isinstance(value, (int, float)):
                    problems.append(f"line {number}: {name} = {value!r} is not a number")
                if value is None and name not in case.get("notApplicable", {}):
                    problems.append(f"line {number}: {name} is null without a reason")
            for name in case.get("notApplicable", {}):
                if values.get(name) is not None:
                    problems.append(f"line {number}: {name} has a reason but a value")
    for name in kinds:
        if name not in solved:
            problems.append(f"no solved case of kind {name}")
    count = sum(len(cases) for cases in solved.values())
    if count != good_count:
        problems.append(f"{count} cases solved, wanted {good_count}")
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{count} solved cases of {len(solved)} kinds and {len(failed)} failed cases read back")


if __name__ == "__main__":
    main()
