#!/usr/bin/env bash
# Installs what is missing, builds the many-thread checks (label "tsan") with
# ThreadSanitizer and runs them there, then builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
#
# The ThreadSanitizer build makes only the test files that hold thread checks
# (TAMARO_THREAD_TESTS in tests/CMakeLists.txt) and the libraries they need.
# Both builds keep line tables only as debug information and link with LLD
# where it is installed (see the README, "Build speed").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMARO_TSAN=ON >/dev/null
cmake --build build/tsan -j "$JOBS" --target test_platform test_core test_agents test_feeds test_mobile test_search test_resultlist
(cd build/tsan && ctest --output-on-failure -L tsan --timeout 300)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMARO_SANITIZE=ON -DTAMARO_BENCH=ON >/dev/null
cmake --build build/test -j "$JOBS"
cd build/test
ctest --output-on-failure -j "$JOBS" --timeout 300
