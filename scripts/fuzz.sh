#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for the given number of
# seconds (default 600), all at once: scripts/fuzz.sh [seconds] [target...], the targets
# being stream-binary, stream-text and rtf (default all three). Seed corpora live in
# tests/data/streaming/corpus and tests/data/richtext/corpus; crashes are left in
# build-fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[[ ${#targets[@]} == 0 ]] && targets=(stream-binary stream-text rtf)
build=${FUZZ_BUILD_DIR:-build-fuzz}

# name: executable and seed corpus
declare -A executable=([stream-binary]=fuzz_stream_binary [stream-text]=fuzz_stream_text
                       [rtf]=fuzz_rtf)
declare -A corpus=([stream-binary]=binary [stream-text]=text [rtf]=rtf)
declare -A seeds=([stream-binary]=tests/data/streaming/corpus/binary
                  [stream-text]=tests/data/streaming/corpus/text
                  [rtf]=tests/data/richtext/corpus)
exes=()
for t in "${targets[@]}"; do
    [[ -n ${executable[$t]:-} ]] || { echo "unknown fuzz target: $t" >&2; exit 2; }
    exes+=("${executable[$t]}")
done

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRL_FUZZ=ON \
      -DRL_TESTS=OFF -DRL_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target "${exes[@]}"
mkdir -p "$build/crashes"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
# The font library's caches, as in the tests.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
run() {
    local t=$1 exe=${executable[$1]}
    mkdir -p "$build/corpus-${corpus[$t]}"
    "$build/fuzz/$exe" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$build/crashes/$exe-" -print_final_stats=1 \
        "$build/corpus-${corpus[$t]}" "${seeds[$t]}" 2>&1 | tail -n 25
}
if [[ ${FUZZ_PARALLEL:-1} == 1 ]]; then
    for t in "${targets[@]}"; do
        run "$t" > "$build/${corpus[$t]}.log" &
    done
    wait
    for t in "${targets[@]}"; do cat "$build/${corpus[$t]}.log"; done
else
    for t in "${targets[@]}"; do run "$t"; done
fi
