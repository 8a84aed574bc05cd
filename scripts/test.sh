#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, then runs the unit and GUI
# tests (under Xvfb), the benchmarks briefly, the headless libraries under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzzers for a bounded
# number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}

./scripts/install-deps.sh

step() { printf '\n=== %s\n' "$*"; }

step "Build (RelWithDebInfo)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"

step "Tests and benchmarks (Xvfb)"
# A window manager avoids X errors from JUCE windows on a bare X server.
xvfb-run -a -s "-screen 0 1600x1000x24" sh -c \
  "openbox >/dev/null 2>&1 & sleep 1; cd '$ROOT/build' && ctest --output-on-failure -j $JOBS -LE fuzz"

step "Headless libraries under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_HEADLESS_ONLY=ON -DQV_SANITIZE=ON \
  -DQV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$JOBS" -L unit)

step "Fuzzers (clang, bounded runs)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_HEADLESS_ONLY=ON -DQV_BUILD_FUZZERS=ON -DQV_SANITIZE=ON -DQV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$JOBS" --target fuzzers
(cd build-fuzz && ctest --output-on-failure -j "$JOBS" -L fuzz --no-tests=ignore)

step "All tests passed"
