#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer + ASan + UBSan) and runs each for
# SECONDS (default 8: about three minutes for all of them), seeded from the test fixtures.
#   bash fuzz/run.sh [SECONDS] [TARGET...]      e.g. bash fuzz/run.sh 600 nmv_fuzz_orca
# Exits non-zero when any target finds something (a crash, a sanitizer report, a leak, an input
# over the time or memory limit, an exception other than LoadError) and prints how to reproduce it.
# What each run learns stays in build-fuzz/fuzz-corpus/TARGET and is its starting point next time;
# findings go to build-fuzz/fuzz-findings/TARGET/. NMV_FUZZ_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-8}"
shift || true
case "$seconds" in
  '' | *[!0-9]*) echo "usage: bash fuzz/run.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac
build="${NMV_FUZZ_BUILD:-build-fuzz}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# Input length and memory. A load may hold at most 20 times its file's size plus 50 MB: each
# target checks every input's peak of live heap bytes against that itself (fuzz/memory_bound.h).
# libFuzzer's limits back it up for what the heap count cannot see: one allocation beyond what a
# 64 kB input may take (20 x 64 kB + 50 MB, rounded up: 52 MB) fails at once, and the resident
# size may exceed the target's own by no more than that. The target's own (libFuzzer, its corpus,
# the sanitizers' shadow memory, allocator caches and a quarantine capped at 64 MB) was 110-130 MB
# after 60 s on the fixtures and 127 MB after 300 s (ORCA); base_mb leaves room for long runs.
max_len=65536
base_mb=200
load_mb=$(((20 * max_len + 50 * 1048576 + 1048575) / 1048576))
rss_mb=$((base_mb + load_mb))
# Seconds for one input: the largest fixtures load in well under a second under the sanitizers.
timeout_s=10

CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}" \
  cmake -S . -B "$build" -DNMV_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  > /dev/null
cmake --build "$build" -j"$(nproc)" --target nmv_fuzz

# Seeds: the fixtures of each format (good and bad files, and those in their subfolders), copied
# afresh, so that nothing is ever written into tests/data.
seeds_of() {
  case "$1" in
    nmv_fuzz_experiment) echo "tests/data/spectra fuzz/seeds/experiment" ;;
    nmv_fuzz_kvat_old) echo "tests/data/kvat" ;;
    *) echo "tests/data/${1#nmv_fuzz_}" ;;
  esac
}

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name "nmv_fuzz_*" \
    -printf "%f\n" | sort)
fi

work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work/tmp" "$build/fuzz-findings"
# Later options win: these override what the caller set.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

failed=()
for t in "${targets[@]}"; do
  bin="$build/fuzz/$t"
  [ -x "$bin" ] || { echo "fuzz: no target $t in $build/fuzz" >&2; exit 2; }
  seeds="$work/seeds/$t"
  mkdir -p "$seeds" "$build/fuzz-corpus/$t" "$build/fuzz-findings/$t"
  for dir in $(seeds_of "$t"); do
    [ -d "$dir" ] || { echo "fuzz: no seed folder $dir for $t" >&2; exit 2; }
    find "$dir" -type f -exec sh -c 'for f; do cp "$f" "$0/$(echo "$f" | tr / _)"; done' \
      "$seeds" {} +
  done
  extra=()
  [ -f "fuzz/$t.dict" ] && extra+=("-dict=$root/fuzz/$t.dict")
  log="$work/$t.log"
  before="$(ls "$build/fuzz-findings/$t")"
  # The run's current folder and TMPDIR are the scratch folder: nothing lands in the sources.
  status=0
  limits=(-rss_limit_mb="$rss_mb" -malloc_limit_mb="$load_mb" -timeout="$timeout_s")
  (cd "$work" && TMPDIR="$work/tmp" "$bin" -max_total_time="$seconds" -max_len="$max_len" \
    "${limits[@]}" -artifact_prefix="$build/fuzz-findings/$t/" -print_final_stats=1 \
    "${extra[@]}" "$build/fuzz-corpus/$t" "$seeds") > "$log" 2>&1 || status=$?
  summary="$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)"
  echo "fuzz: $t: ${summary:-no status line} (exit $status)"
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    tail -n 60 "$log"
    for f in $(comm -13 <(echo "$before") <(ls "$build/fuzz-findings/$t")); do
      echo "fuzz: $t: reproduce with: $bin ${limits[*]} $build/fuzz-findings/$t/$f"
    done
    echo "fuzz: $t: the whole log is $log"
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, ${seconds} s each: no findings"
