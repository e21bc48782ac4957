#!/usr/bin/env bash
# Builds the component stream's fuzz targets with clang in build-fuzz and runs each for
# the given number of seconds (default 600). Corpora live in tests/data/streaming/corpus;
# crashes are left in build-fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${FUZZ_BUILD_DIR:-build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRL_FUZZ=ON \
      -DRL_TESTS=OFF -DRL_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target fuzz_stream_binary fuzz_stream_text
mkdir -p "$build/crashes" "$build/corpus-binary" "$build/corpus-text"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export QT_QPA_PLATFORM=offscreen
run() {
    local target=$1 corpus=$2
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 \
        "$build/corpus-$corpus" "tests/data/streaming/corpus/$corpus" 2>&1 | tail -n 25
}
if [[ ${FUZZ_PARALLEL:-1} == 1 ]]; then
    run fuzz_stream_binary binary > "$build/binary.log" &
    run fuzz_stream_text text > "$build/text.log" &
    wait
    cat "$build/binary.log" "$build/text.log"
else
    run fuzz_stream_binary binary
    run fuzz_stream_text text
fi
