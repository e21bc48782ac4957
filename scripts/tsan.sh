#!/usr/bin/env bash
# Builds the object-model, component-stream, foundation and template-store tests with
# ThreadSanitizer in build-tsan and runs them, the background printing tests (jobs, flush and
# shutdown in the middle of a job) and the printing tests beside a private print server
# (scripts/cups-test-server.sh, which needs root), and the outline settings preview's worker
# tests of the preview layer; a data race or a lock-order inversion fails the run. Extra
# arguments go to every test program but the preview's (for example
# --gtest_filter='StreamLifetime.*').
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD_DIR:-build-tsan}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRL_SANITIZE=OFF -DRL_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
# The build runs the bitmap generator, built with the same flags: the races reported inside
# Qt's own painting threads there are not ours to check.
TSAN_OPTIONS=report_bugs=0 cmake --build "$build" -j "$jobs" --target platform_core_tests platform_streaming_tests \
      report_foundation_tests report_templates_tests report_background_tests report_preview_tests \
      platform_printing_tests

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
for program in platform/core/platform_core_tests platform/streaming/platform_streaming_tests \
               report/foundation/report_foundation_tests \
               report/templates/report_templates_tests; do
    echo "== $program"
    "$build/tests/$program" --gtest_brief=1 "$@"
done
# A worker prints through libcups while the main thread asks it about printers.
for program in platform/printing/platform_printing_tests \
               report/engine/background/report_background_tests; do
    echo "== $program (beside a private print server)"
    scripts/cups-test-server.sh "$build/tests/$program" --gtest_brief=1 "$@"
done
echo "== report/preview/report_preview_tests (the outline settings preview's worker)"
"$build/tests/report/preview/report_preview_tests" --gtest_brief=1 \
    --gtest_filter='OutlineSettingsWorker*'
