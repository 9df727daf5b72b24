#!/usr/bin/env bash
# Installs what is needed, checks the format of the changed lines, builds, and runs
# every test: the core and window tests, the tour of every window on an X server, the
# Debian package and its installed layout, the printing, e-mail and version-check
# integration tests, and the sanitizer build of the core tests. Each stage's time is
# printed as it ends, and all of them with the total at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$(date +%s)
stage_times=()
# stage NAME COMMAND...: runs the command and notes how long it took.
stage() {
  local name=$1 begin
  shift
  begin=$(date +%s)
  echo "==== $name"
  "$@"
  local took=$(($(date +%s) - begin))
  stage_times+=("$(printf '%-34s %5ds' "$name" "$took")")
  echo "==== $name: ${took}s"
}
report_times() {
  local status=$?
  echo "==== stage times"
  printf '%s\n' "${stage_times[@]}"
  printf '%-34s %5ds\n' "total" $(($(date +%s) - started))
  return $status
}
trap report_times EXIT

stage "install packages" tools/install-deps.sh

# The lines this change touches are in the house style (.clang-format).
stage "format of changed lines" tools/check-format.sh

# Warnings are errors here; debug information is line tables only, which is all a test's
# backtrace needs and a third less compile time.
stage "build" tools/build.sh -DKALTOR_WERROR=ON -DKALTOR_DEBUG_LINES=ON
stage "core and window tests" ctest --test-dir build --output-on-failure -j2

# kaltor-cli end to end: solve values, golden report bytes, PDF text, exit codes, random files.
stage "kaltor-cli end to end" tests/cli/run-cli-tests.sh build/kaltor-cli

# Every window of the main menu on a real X server (Xvfb), with screenshots in build/tour/.
stage "tour on Xvfb" tools/test-tour.sh build

# The Debian package and the installed layout. KALTOR_TEST_CHROOT=1 also installs the
# package in a fresh Debian 12 made by debootstrap (it downloads the base system).
if [ "${KALTOR_TEST_CHROOT:-0}" = 1 ]; then
  stage "package and installation" tools/test-install.sh --chroot build
else
  stage "package and installation" tools/test-install.sh build
fi

# A packager's Release build of the core (-O3) compiles cleanly too: GCC warns there
# (-Wrestrict) where the other build types do not. It and the sanitizer build compile the
# core in batches of files (KALTOR_UNITY); the main build above keeps one object a file, so
# a missing include is still found.
release_core() {
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALTOR_CORE_ONLY=ON -DKALTOR_BENCH=OFF \
    -DKALTOR_WERROR=ON -DKALTOR_UNITY=ON >/dev/null
  cmake --build build-release --target kaltor_calculators
}
stage "Release build of the core" release_core

# The core tests again under AddressSanitizer and UndefinedBehaviorSanitizer, at -O1 as the
# sanitizers advise: the password hashing tests take minutes unoptimised.
sanitized_core() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DKALTOR_CORE_ONLY=ON \
    -DKALTOR_SANITIZE=ON -DKALTOR_BENCH=OFF -DKALTOR_WERROR=ON -DKALTOR_UNITY=ON >/dev/null
  cmake --build build-asan
  ctest --test-dir build-asan --output-on-failure -j2
}
stage "core tests under ASan and UBSan" sanitized_core

if [ -x tools/test-printing.sh ]; then
  stage "printing through CUPS" tools/test-printing.sh
fi

# E-mail and the version check against real SMTP and FTP servers on the loopback interface.
stage "e-mail through SMTP" tools/test-email.sh
stage "version check through FTP" tools/test-version.sh
