#!/usr/bin/env bash
# Installs what is missing, builds Hivepad and starts it. Arguments go to
# the editor (for instance --screen 240x320 or --registry FILE).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build_project "$HIVEPAD_ROOT/build" -DHIVEPAD_BUILD_TESTS=OFF -DHIVEPAD_BUILD_BENCH=OFF
exec "$HIVEPAD_ROOT/build/app/hivepad" "$@"
