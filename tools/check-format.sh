#!/usr/bin/env bash
# Checks the C++ lines a change touches against .clang-format (clang-format, Debian's
# package of that name). The change is what the working tree holds beyond its base:
#   - KALTOR_FORMAT_BASE when set (a commit);
#   - else the merge base with the main branch (main, or origin/main);
#   - else, on the main branch itself, the last commit (HEAD~1).
# Only the touched lines are held to the style, so old code is reformatted as it is
# changed and never in one sweeping commit.
#
#   tools/check-format.sh          check; exit 1 and show the fix when a line is off
#   git clang-format <base>        apply the fix to the working tree
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format > /dev/null || ! git clang-format -h > /dev/null 2>&1; then
    echo "check-format: clang-format is not installed (see tools/packages.txt)"
    exit 1
fi
if ! git rev-parse --verify -q HEAD > /dev/null 2>&1; then
    echo "check-format: not a git checkout with a commit; nothing to compare with"
    exit 0
fi

base="${KALTOR_FORMAT_BASE:-}"
if [ -z "$base" ]; then
    head="$(git rev-parse HEAD)"
    for branch in main origin/main; do
        git rev-parse --verify -q "$branch^{commit}" > /dev/null || continue
        fork="$(git merge-base HEAD "$branch" || true)"
        if [ -n "$fork" ] && [ "$fork" != "$head" ]; then
            base="$fork"
            break
        fi
    done
fi
if [ -z "$base" ]; then
    if git rev-parse --verify -q HEAD~1 > /dev/null; then
        base="HEAD~1"
    else
        base="$(git hash-object -t tree /dev/null)"  # the first commit: all of it
    fi
fi

fix="$(git clang-format --quiet --diff --extensions cpp,h "$base")"
if [ -n "$fix" ]; then
    echo "$fix"
    echo
    echo "check-format: the lines above, changed since $(git rev-parse --short "$base" 2> /dev/null || echo "$base"), are not in the house style."
    echo "check-format: fix them with: git clang-format $base"
    exit 1
fi
echo "check-format: the changed lines since $(git rev-parse --short "$base" 2> /dev/null || echo "$base") are in the house style"
