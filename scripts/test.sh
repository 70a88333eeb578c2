#!/usr/bin/env bash
# Installs the dependencies, builds modelgen and runs every test.
#   scripts/test.sh              plain build in ./build
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in ./build-asan
# MODELGEN_SKIP_DEPS=1 leaves out the package install; MODELGEN_GOMOD=<folder>
# names the folder of the released gorm modules.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
extra=(-DMODELGEN_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  extra=(-DMODELGEN_TESTS=ON -DMODELGEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
# The released gorm modules for the Go checks, where they are not at ../shared/gomod.
if [ -n "${MODELGEN_GOMOD:-}" ]; then
  extra+=(-DMODELGEN_GOMOD="$MODELGEN_GOMOD")
fi
if [ -z "${MODELGEN_SKIP_DEPS:-}" ]; then
  scripts/install-deps.sh >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "${extra[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 300
