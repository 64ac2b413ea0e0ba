#!/usr/bin/env bash
# Installs what is missing, builds the core, agent, feed and bridge-client tests with ThreadSanitizer and runs
# the many-thread checks there (label "tsan"), then builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMARO_TSAN=ON >/dev/null
cmake --build build/tsan -j "$JOBS" --target test_core test_agents test_feeds test_mobile
(cd build/tsan && ctest --output-on-failure -L tsan --timeout 300)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMARO_SANITIZE=ON -DTAMARO_BENCH=ON >/dev/null
cmake --build build/test -j "$JOBS"
cd build/test
ctest --output-on-failure -j "$JOBS" --timeout 300
