#!/usr/bin/env bash
# Installs what is missing, builds Hivepad with its tests and runs every
# test. With --sanitize the build uses AddressSanitizer and
# UndefinedBehaviorSanitizer (in its own build folder). HIVEPAD_WERROR=ON in
# the environment makes every warning an error (CI sets it).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
dir="$HIVEPAD_ROOT/build-tests"
# The tests run on the optimised build the benchmarks use, so that build is
# checked on every run; the sanitizers get a debug build of their own.
opts=(-DHIVEPAD_BUILD_TESTS=ON -DHIVEPAD_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$HIVEPAD_ROOT/build-sanitize"
  opts=(-DHIVEPAD_BUILD_TESTS=ON -DHIVEPAD_BUILD_BENCH=OFF -DHIVEPAD_SANITIZE=ON
        -DCMAKE_BUILD_TYPE=Debug)
fi
opts+=(-DHIVEPAD_WERROR="${HIVEPAD_WERROR:-OFF}")
build_project "$dir" "${opts[@]}"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300
