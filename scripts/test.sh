#!/usr/bin/env bash
# Sets up, builds (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test;
# also compiles the Release configuration (editor and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/check-format.sh
scripts/check-layers.py

build=${BUILD_DIR:-build-test}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRL_SANITIZE=ON \
      -DRL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

# GCC finds some faults only when it optimises (-O3 warnings such as -Wrestrict), and the
# editor and the benchmarks are built in Release: compile that configuration too. Its tests
# are left out: at -O3 they take several times as long as everything else together, for no
# build a user makes. It compiles while the tests run, at the lowest priority: the tests
# spend part of their time waiting (X servers, the print server, timers), and that idle
# time goes to it instead of being lost; what is left compiles after them.
release=${RELEASE_BUILD_DIR:-build-release}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRL_TESTS=OFF \
      -DRL_BENCHMARKS=ON >/dev/null
release_log=$release/release-build.log
# Every header compiled alone (a unity batch hides one that compiles only after another),
# likewise in the idle time: object files only, nothing the tests run. It follows the Release
# build instead of running beside it: two builds of $jobs jobs each would double the load
# the timed X drives meet, nice or not.
headers_log=$build/check-headers.log
background_builds() {
    local status=0
    nice -n 19 cmake --build "$release" -j "$jobs" >"$release_log" 2>&1 || status=1
    nice -n 19 cmake --build "$build" -j "$jobs" --target check-headers >"$headers_log" 2>&1 ||
        status=$((status | 2))
    return "$status"
}
background_builds &
background_pid=$!

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
root=$PWD
cd "$build"
# The printing tests print through a private CUPS server that lives as long as ctest.
tests=0
"$root/scripts/cups-test-server.sh" ctest --output-on-failure -j "$jobs" --timeout 600 || tests=$?

cd "$root"
background_status=0
wait "$background_pid" || background_status=$?
if [ $((background_status & 1)) -ne 0 ]; then
    cat "$release_log"
    echo "test.sh: the Release build failed" >&2
    exit 1
fi
if [ $((background_status & 2)) -ne 0 ]; then
    grep -A20 '^FAILED' "$headers_log" || cat "$headers_log"
    echo "test.sh: a header does not compile on its own" >&2
    exit 1
fi

# AddressSanitizer sees only our own code: the paths through Qt's menus, dialogs and trees
# run once more under valgrind's memcheck, on the Release program.
memcheck=0
scripts/memcheck.sh "$release" || memcheck=$?
if [ "$memcheck" -ne 0 ] && [ "$memcheck" -ne 77 ]; then
    echo "test.sh: the memcheck run failed" >&2
    [ "$tests" -ne 0 ] || tests=$memcheck
fi
exit "$tests"
