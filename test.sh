#!/bin/sh
# Installs what is missing, checks the include rule between source folders (scripts/check-includes.sh),
# builds and runs every test: the default build, then the address and undefined-behaviour sanitizer build.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-includes.sh
jobs="$(nproc)"
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j"$jobs"
  # Leak checking is off: the texture, font and skeleton caches and the game's configuration manager live
  # until the process ends by design, and the game keeps some references for ever (never given back).
  ASAN_OPTIONS="detect_leaks=0" ctest --test-dir "build/$preset" -j"$jobs" --output-on-failure
done
