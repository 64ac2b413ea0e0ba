#!/usr/bin/env bash
# Fuzzes one target of fuzz/ with AFL++ for a number of minutes:
#   bash scripts/fuzz.sh TARGET MINUTES      (TARGET: a file name fuzz/TARGET.cpp)
#
# Builds the targets with GCC (so the sources keep -fexec-charset=CP1252) under
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, every block
# reporting its edges to AFL++ (fuzz/driver/AflCoverage.cpp) and AFL++'s driver
# running the target in persistent mode; it starts from the seeds in fuzz/corpus/TARGET and keeps what
# AFL++ finds in build/fuzz/work/TARGET (a second run goes on from there).
# Afterwards every input AFL++ kept is replayed once through the CTest build of
# the target (build/test) with leak detection on, and the figures and any
# findings are printed with the commands that minimise a finding and keep it
# as a seed.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
  echo "usage: bash scripts/fuzz.sh TARGET MINUTES" >&2
  echo "targets: $(cd fuzz && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
TARGET=$1
MINUTES=$2
if [ ! -f "fuzz/$TARGET.cpp" ]; then
  echo "fuzz.sh: no target fuzz/$TARGET.cpp" >&2
  exit 2
fi
if [ -z "$(ls -A "fuzz/corpus/$TARGET" 2>/dev/null)" ]; then
  echo "fuzz.sh: no seeds in fuzz/corpus/$TARGET" >&2
  exit 2
fi
bash scripts/install-deps.sh
for tool in afl-fuzz afl-tmin afl-cmin; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool missing (Debian package afl++)" >&2; exit 1; }
done

ROOT=$(pwd)
BUILD=$ROOT/build/fuzz
WORK=$BUILD/work/$TARGET
JOBS=$(( $(nproc) / 2 ))
[ "$JOBS" -ge 1 ] || JOBS=1
[ "$JOBS" -le 4 ] || JOBS=4

# The instrumented build.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAMARO_TESTS=OFF -DTAMARO_SANITIZE=ON -DTAMARO_FUZZ_ENGINE=afl >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "fuzz_$TARGET"
# The replay build (the one CTest runs), for the leak check afterwards.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMARO_SANITIZE=ON >/dev/null
cmake --build build/test -j "$JOBS" --target "fuzz_$TARGET"

mkdir -p "$WORK/tmp"
export TZ=Europe/Berlin
# The file targets' data folders: AFL++ ends the target with a kill, so they
# stay behind; here they stay inside the work folder.
export TMPDIR=$WORK/tmp
export AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_AUTORESUME=1
[ -t 1 ] || export AFL_NO_UI=1
SECONDS_TOTAL=$(( MINUTES * 60 ))
echo "fuzz.sh: $TARGET for $MINUTES minutes, findings in $WORK/default"
# -V ends the run on time; timeout is the guard should it not.
timeout --signal=INT --kill-after=60 $(( SECONDS_TOTAL + 120 )) \
  afl-fuzz -i "fuzz/corpus/$TARGET" -o "$WORK" -V "$SECONDS_TOTAL" -m none -t 2000 \
  -- "$BUILD/fuzz/fuzz_$TARGET" || true

STATS=$WORK/default/fuzzer_stats
if [ ! -f "$STATS" ]; then
  echo "fuzz.sh: AFL++ did not run (no $STATS)" >&2
  exit 1
fi
stat() { awk -F' *: *' -v k="$1" '$1 == k { print $2 }' "$STATS"; }
crashes=$(find "$WORK/default/crashes" -type f -name 'id:*' 2>/dev/null | wc -l)
hangs=$(find "$WORK/default/hangs" -type f -name 'id:*' 2>/dev/null | wc -l)

# Leaks: AFL++ runs without leak detection; every kept input once more with it.
leaks=0
if ! ASAN_OPTIONS=detect_leaks=1 "build/test/fuzz/fuzz_$TARGET" "$WORK/default/queue" >"$WORK/replay.log" 2>&1; then
  leaks=1
fi

echo
echo "== $TARGET: $(stat execs_done) executions in $(( $(stat run_time) / 60 )) min $(( $(stat run_time) % 60 )) s" \
     "($(stat execs_per_sec) per second), $(stat corpus_count) inputs in the queue," \
     "$crashes crashes, $hangs hangs, replay of the queue: $([ $leaks -eq 0 ] && echo clean || echo FAILED)"
if [ "$leaks" -ne 0 ]; then
  echo "   the replay of the queue failed (leak or fault), see $WORK/replay.log"
fi
if [ "$crashes" -gt 0 ] || [ "$hangs" -gt 0 ]; then
  cat <<MSG

Findings lie in $WORK/default/crashes and .../hangs. For each one:
  # see the fault (sanitizer report, failed check):
  build/test/fuzz/fuzz_$TARGET '$WORK/default/crashes/<file>'
  # minimise it:
  afl-tmin -i '$WORK/default/crashes/<file>' -o /tmp/$TARGET-min -m none -- $BUILD/fuzz/fuzz_$TARGET
  # fix the fault, then keep the input as a seed so CTest replays it from now on:
  cp /tmp/$TARGET-min fuzz/corpus/$TARGET/crash-<what-it-shows>
MSG
fi
cat <<MSG

To take new coverage into the seeds (keep the set small):
  afl-cmin -i $WORK/default/queue -o /tmp/$TARGET-cmin -m none -- $BUILD/fuzz/fuzz_$TARGET
  then copy the few files that show new shapes into fuzz/corpus/$TARGET/.
MSG
