#!/usr/bin/env bash
# Configures and builds KALTOR in ./build. Extra arguments go to cmake's configure
# step (tools/run-tests.sh passes -DKALTOR_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build
