#!/bin/sh
# Installs what is missing, checks the include rule between source folders (scripts/check-includes.sh) and
# that outside text becomes JSON only through the one safe entry (scripts/check-json-readers.sh),
# builds and runs every test: the default build, then the address and undefined-behaviour sanitizer build,
# then the thread sanitizer build for the tests that run threads.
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
# battle's slow-motion workers), and of those only the tests that start threads; the long seeded fights
# run in the other two builds.
echo "== tsan"
cmake --preset tsan >/dev/null
cmake --build build/tsan -j"$jobs" --target engine_tests bridge_tests tools_tests core_tests battle_tests
thread_tests='AndroidLogTest|DirectorTest|ClockTest|FileUtilsTest|HttpClientTest|HttpClientExit|RefPtrTest'
thread_tests="$thread_tests|WeakRefTest|WorkerThreadTest|UserDefaultTest|AppBridgeTest|AppCallbackTest|AdTest"
thread_tests="$thread_tests|GameServerStandInTest|PushStandInTest|NetWorkTest|NetWorkChallengeTest|LaunchTest"
thread_tests="$thread_tests|ForegroundTest|NativeEntries|SlowMotionTest|BattleLayerTest|RenderTest"
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan -R "^($thread_tests)\\." -j"$jobs" --output-on-failure
