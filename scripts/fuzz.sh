#!/bin/sh
# Fuzzes the readers of outside input with libFuzzer (needs clang): builds the fuzz preset, then runs each
# named target (all of them when none is named) for SECONDS seconds, JOBS at a time, niced. Each target
# starts from its committed corpus (tests/fuzz/corpus/<target>); what libFuzzer adds goes to
# build/fuzz/corpus/<target>, crashes and hangs to build/fuzz/findings/<target>/, the log to
# build/fuzz/logs/<target>.log. FUZZ_ARGS adds libFuzzer flags (FUZZ_ARGS=-detect_leaks=0 ...).
# BUILD_JOBS (3) is the build's parallelism. Usage: scripts/fuzz.sh [-t SECONDS] [-j JOBS] [target...]
set -eu
cd "$(dirname "$0")/.."
seconds=60
jobs=3
while getopts t:j: opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) echo "usage: $0 [-t SECONDS] [-j JOBS] [target...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
command -v clang++ >/dev/null || { echo "fuzzing needs clang++ (libFuzzer)" >&2; exit 1; }

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"${BUILD_JOBS:-3}" --target quorlind_fuzz_targets
if [ "$#" -eq 0 ]; then
  set -- $(ls tests/fuzz/corpus)
fi

run_one() {
  name="$1"
  status=0
  mkdir -p "build/fuzz/corpus/$name" "build/fuzz/findings/$name" build/fuzz/logs
  # The first folder is where libFuzzer writes the inputs it keeps; the committed one is only read.
  nice build/fuzz/tests/fuzz/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 ${FUZZ_ARGS:-} -artifact_prefix="build/fuzz/findings/$name/" \
    "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"build/fuzz/logs/$name.log" 2>&1 || status=$?
  echo "$name: exit $status, $(grep -E '^stat::number_of_executed_units' "build/fuzz/logs/$name.log" | tail -1)" \
    "$(grep -E 'DONE +cov' "build/fuzz/logs/$name.log" | tail -1)"
  return 0
}

running=0
for name in "$@"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait
found=$(find build/fuzz/findings -type f | wc -l)
echo "findings: $found (build/fuzz/findings); a finding that is fixed goes into tests/fuzz/corpus/<target>"
[ "$found" -eq 0 ]
