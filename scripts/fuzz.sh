#!/usr/bin/env bash
# Fuzzes the registry text file reader for SECONDS (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting from a
# copy of the seed corpus. Extra arguments go to the fuzzer (e.g.
# -runs=10000000). An input that crashes is kept in build-fuzz/crashes.
#   scripts/fuzz.sh [SECONDS] [libFuzzer options...]
# HIVEPAD_FUZZ_TARGET=desktop picks the desktop registry file reader instead.
# HIVEPAD_FUZZ_SANITIZERS=undefined builds without AddressSanitizer, several
# times faster for long runs (in build-fuzz-undefined); replay what such a
# run found with the default build: scripts/fuzz.sh 60 -runs=0 /ABSOLUTE/DIR.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-60}
[ $# -gt 0 ] && shift

# clang, then the fuzzing runtime of its version, where they are missing.
PACKAGES+=(clang)
install_missing_packages
clang_version=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
PACKAGES+=("libclang-rt-$clang_version-dev")
install_missing_packages

sanitizers=${HIVEPAD_FUZZ_SANITIZERS:-address,undefined}
dir="$HIVEPAD_ROOT/build-fuzz"
[ "$sanitizers" = "address,undefined" ] || dir="$HIVEPAD_ROOT/build-fuzz-${sanitizers//,/-}"
CC=clang CXX=clang++ cmake -S "$HIVEPAD_ROOT" -B "$dir" -G Ninja -DHIVEPAD_FUZZ=ON \
  -DHIVEPAD_FUZZ_SANITIZERS="$sanitizers" \
  -DHIVEPAD_BUILD_TESTS=OFF -DHIVEPAD_BUILD_BENCH=OFF -DHIVEPAD_WERROR=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
kind=${HIVEPAD_FUZZ_TARGET:-regfile}
case "$kind" in
  regfile) target=regfile_reader_fuzz ;;
  desktop) target=desktop_reader_fuzz ;;
  *) echo "HIVEPAD_FUZZ_TARGET is regfile or desktop" >&2; exit 2 ;;
esac
cmake --build "$dir" --target "$target" --parallel 2

corpus="$dir/corpus/$kind"
mkdir -p "$corpus" "$dir/crashes"
cp -n "$HIVEPAD_ROOT"/fuzz/corpus/"$kind"/* "$corpus"/
cd "$dir"
# One input may take at most 1 GB; a run of SECONDS, unless -runs says less.
./fuzz/"$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=1024 \
  -timeout=20 -artifact_prefix="$dir/crashes/" -print_final_stats=1 "$@"
