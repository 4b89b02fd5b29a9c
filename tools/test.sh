#!/usr/bin/env bash
# Builds everything in the sanitizer configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
display_tests=OFF
# CI also opens the real window on a virtual X server.
[ "${CI:-}" = "true" ] && command -v xvfb-run >/dev/null && display_tests=ON
cmake --preset debug -G Ninja -DVROOMLY_DISPLAY_TESTS=$display_tests
cmake --build build/debug -j"$jobs"
if [ "${CI:-}" = "true" ]; then
  # Formatting is part of the build's contract; fail on any diff.
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  # The play command builds the release configuration: it must compile too (optimiser warnings differ).
  cmake --preset release -G Ninja
  cmake --build build/release -j"$jobs"
  # The Debian package, built from a copy of the tree as a distribution would (with lintian),
  # then installed into a scratch root (not this machine's /), played there and purged.
  bash tools/package.sh
  INSTALL=1 bash tools/check_package.sh
fi
ctest --preset debug -j"$jobs"
if [ "${CI:-}" = "true" ]; then
  # Reads inside the uninstrumented physics library show only under valgrind, on the plain build.
  ctest --preset release -L memcheck
  # The page in a real browser, against the release player's headless runner.
  bash tools/web-test.sh
  # Every reader of outside input takes a minute of fuzzing on the shipped files as seeds.
  bash tools/fuzz.sh
fi
