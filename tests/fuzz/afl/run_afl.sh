#!/usr/bin/env bash
# Coverage-guided fuzzing of quarn with AFL++ (Debian package afl++).
#
#   tests/fuzz/afl/run_afl.sh [SECONDS] [INSTANCES]
#
# Builds an instrumented quarn with AddressSanitizer and UBSan in
# build-afl/ (QUARN_AFL_ASAN=0 for a plain, faster build), starts the seed
# grammars of tests/fuzz/seeds with the dictionary beside this script, and
# runs INSTANCES fuzzers (default 1: one main, the rest secondaries) for
# SECONDS (default 3600). The instances take turns at four command lines,
# so that the header (-d), the report (-v), the debugging tables (-t), the
# conflict explanations (-x) and the graph (-g) are all fuzzed beside the
# parser: the main instance asks for all of them. An input that runs past
# 3 seconds (-x can, on some grammars) is saved as a hang, not a crash.
# Findings land in build-afl/afl/out/*/crashes and
# */hangs; replay them through the suite's checks with
#
#   tests/fuzz/fuzz_grammars.py --quarn build-asan/bin/quarn \
#       --replay build-afl/afl/out/main/crashes
#
# and commit a minimised case (afl-tmin) under tests/fuzz/regressions/.
#
# A grammar can name its own outputs (%output, %defines "file"), and a
# mutated one names any path: run this as a user who may write only where
# writing does no harm, not as root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-3600}
instances=${2:-1}
build=$root/build-afl
work=$build/afl

export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
sanitize=OFF
if [ "${QUARN_AFL_ASAN:-1}" = 1 ]; then sanitize=ON; fi
CC=afl-clang-fast CXX=afl-clang-fast++ cmake -S "$root" -B "$build" \
  -DQUARN_TESTS=OFF -DQUARN_SANITIZE=$sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${QUARN_JOBS:-4}" --target quarn >/dev/null

mkdir -p "$work/in" "$work/out"
cp "$here/../seeds/"*.y "$work/in/"
export QUARN_SIMPLE=$root/skeletons/SIMPLE.PRS QUARN_HAIRY=$root/skeletons/HAIRY.PRS
# No allocation stacks: a finding is replayed with them by the suite.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=0:malloc_context_size=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1

flag_sets=("-dvtxg" "-xg" "-dvl" "-tx")
pids=()
for index in $(seq 1 "$instances"); do
  # Each fuzzer runs quarn in a directory of its own: the run writes its
  # outputs (-o out.c) there, and its temporaries (TMPDIR) too.
  if [ "$index" = 1 ]; then role=(-M main); name=main; else role=(-S "s$index"); name=s$index; fi
  flags=${flag_sets[$(( (index - 1) % ${#flag_sets[@]} ))]}
  mkdir -p "$work/cwd-$name"
  (cd "$work/cwd-$name" && export TMPDIR="$work/cwd-$name" &&
    afl-fuzz "${role[@]}" -i "$work/in" -o "$work/out" -x "$here/quarn.dict" \
      -m none -t 3000 -V "$seconds" -- "$build/bin/quarn" "$flags" -o out.c @@ \
      >"$work/afl-$name.log" 2>&1) &
  pids+=($!)
done

# A failed run keeps its parser temporary; clear the old ones while the
# fuzzers work so that the directories stay small.
while kill -0 "${pids[0]}" 2>/dev/null; do
  sleep 20
  find "$work"/cwd-* -maxdepth 1 -name 'ta??????' -mmin +1 -delete 2>/dev/null || true
done
wait "${pids[@]}" || true
for stats in "$work"/out/*/fuzzer_stats; do
  echo "== $stats"
  grep -E '^(execs_done|corpus_count|saved_crashes|saved_hangs|stability|bitmap_cvg)' "$stats"
done
total=$(cat "$work"/out/*/fuzzer_stats | awk -F: '/^execs_done/ {n += $2} END {print n + 0}')
echo "executions in all: $total"
