#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset debug -DDRAGRACE_REQUIRE_MONO=ON
cmake --build --preset debug
ctest --preset debug -j "$(nproc)"
