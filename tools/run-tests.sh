#!/usr/bin/env bash
# Installs what is needed, checks the format of the changed lines, builds, and runs
# every test: the core and window tests, the tour of every window on an X server, the
# Debian package and its installed layout, the printing, e-mail and version-check
# integration tests, and the sanitizer build of the core tests.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

# The lines this change touches are in the house style (.clang-format).
tools/check-format.sh

tools/build.sh -DKALTOR_WERROR=ON
ctest --test-dir build --output-on-failure -j2

# kaltor-cli end to end: solve values, golden report bytes, PDF text, exit codes, random files.
tests/cli/run-cli-tests.sh build/kaltor-cli

# Every window of the main menu on a real X server (Xvfb), with screenshots in build/tour/.
tools/test-tour.sh build

# The Debian package and the installed layout. KALTOR_TEST_CHROOT=1 also installs the
# package in a fresh Debian 12 made by debootstrap (it downloads the base system).
if [ "${KALTOR_TEST_CHROOT:-0}" = 1 ]; then
  tools/test-install.sh --chroot build
else
  tools/test-install.sh build
fi

# A packager's Release build of the core (-O3) compiles cleanly too: GCC warns there
# (-Wrestrict) where the other build types do not.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALTOR_CORE_ONLY=ON -DKALTOR_BENCH=OFF -DKALTOR_WERROR=ON
cmake --build build-release --target kaltor_calculators

# The core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALTOR_CORE_ONLY=ON -DKALTOR_SANITIZE=ON -DKALTOR_BENCH=OFF -DKALTOR_WERROR=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j2

if [ -x tools/test-printing.sh ]; then
  tools/test-printing.sh
fi

# E-mail and the version check against real SMTP and FTP servers on the loopback interface.
tools/test-email.sh
tools/test-version.sh
