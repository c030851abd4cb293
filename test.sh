#!/bin/sh
# Installs what is missing, checks the include rule between source folders (scripts/check-includes.sh) and
# that outside text becomes JSON only through the one safe entry (scripts/check-json-readers.sh),
# builds and runs every test: the default build, then the address and undefined-behaviour sanitizer build,
# then the thread sanitizer build for the tests that run threads, then the benchmarks (their own preset, each
# program run once), then the fuzz targets built with libFuzzer replaying their corpora.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-includes.sh
./scripts/check-json-readers.sh
jobs="$(nproc)"
for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j"$jobs"
  # Leak checking is on (the asan build reports leaks; the default build ignores the option), with
  # tests/lsan-suppressions.txt naming what lives until the process ends by design. QUORLIND_LEAKS=0 turns it
  # off, for looking at other faults first.
  ASAN_OPTIONS="detect_leaks=${QUORLIND_LEAKS:-1}" LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt" \
    ctest --test-dir "build/$preset" -j"$jobs" --output-on-failure
  # CI machines share their disk: a finished build tree goes before the next one is built.
  if [ -n "${CI:-}" ]; then rm -rf "build/$preset"; fi
done

# The thread sanitizer run: only the executables whose tests start threads (worker threads and their
# virtual-clock sleeps, the HTTP client, the bridge's callbacks and ads, the game-server stand-in, the
# battle's slow-motion workers), and of those only the tests that start threads, the seeded fights among
# them (each seed its own case): their slow-motion workers run beside every frame.
echo "== tsan"
cmake --preset tsan >/dev/null
cmake --build build/tsan -j"$jobs" --target engine_tests bridge_tests tools_tests core_tests app_tests battle_tests
thread_tests='AndroidLogTest|DirectorTest|ClockTest|FileUtilsTest|HttpClientTest|HttpClientExit|RefPtrTest'
thread_tests="$thread_tests|WeakRefTest|WorkerThreadTest|UserDefaultTest|AppBridgeTest|AppCallbackTest|AdTest"
thread_tests="$thread_tests|GameServerStandInTest|PushStandInTest|NetWorkTest|NetWorkChallengeTest|LaunchTest"
thread_tests="$thread_tests|ForegroundTest|NativeEntries|SlowMotionTest|BattleLayerTest|RenderTest"
thread_tests="$thread_tests|ComputerFightTest|Seeds/SeededFloorTest"
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan -R "^($thread_tests)\\." -j"$jobs" --output-on-failure
if [ -n "${CI:-}" ]; then rm -rf build/tsan; fi

# The benchmarks in their own build tree, so the default build's edit-build-test loop links none of them; each
# program runs once, one at a time, so a benchmark that breaks fails the run.
echo "== bench"
cmake --preset bench >/dev/null
cmake --build build/bench -j"$jobs" --target quorlind_benches
ctest --test-dir build/bench -L bench --output-on-failure
if [ -n "${CI:-}" ]; then rm -rf build/bench; fi

# The fuzz targets as libFuzzer builds them (Debian's clang, address and undefined-behaviour sanitizers),
# each replaying its committed corpus once (-runs=0), so a change that breaks a target or its build fails
# here; scripts/fuzz.sh does the fuzzing itself.
echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$jobs" --target quorlind_fuzz_targets
ctest --test-dir build/fuzz -R '^fuzz\.' -j"$jobs" --output-on-failure
if [ -n "${CI:-}" ]; then rm -rf build/fuzz; fi
