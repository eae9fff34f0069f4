#!/usr/bin/env bash
# Builds the rewarded video tests with ThreadSanitizer in their own build folder and
# runs them. Network 0's simulated SDK raises its opened, reward and closed notices on
# a thread of its own, so these runs check the adapter's hand-over to the main thread.
#
#   tests/game/services/ads/run_tsan.sh [extra gtest arguments]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)"
cd "$root"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DKESTREL_BUILD_BENCH=OFF
cmake --build build/tsan -j"$(nproc)" --target test_game_services_ads

# halt_on_error makes a race fail the run instead of only printing it.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
build/tsan/tests/test_game_services_ads "$@"
