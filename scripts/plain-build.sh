#!/usr/bin/env bash
# Builds what a newcomer's `cmake -S . -B build && cmake --build build`
# builds (no build type given: RelWithDebInfo, tests and benchmarks on), in
# build-plain, so that a warning only that configuration shows is caught.
# The tests are not run again: scripts/test.sh runs them. HIVEPAD_WERROR=ON
# in the environment makes every warning an error (CI sets it).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build_project "$HIVEPAD_ROOT/build-plain" -DHIVEPAD_WERROR="${HIVEPAD_WERROR:-OFF}"
