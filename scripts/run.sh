#!/usr/bin/env bash
# Builds the receipt layout editor in Release and starts it. It opens and saves
# "Vantorin.rtm" in the directory it is started from, so run it where the layout lives.
# Installs what is missing with apt-get (scripts/setup.sh), as the test command does.
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
# The program also needs Qt's platform plug-ins to show its windows.
"$root/scripts/setup.sh" qt6-qpa-plugins

build=${BUILD_DIR:-$root/build-release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRL_TESTS=OFF \
      -DRL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target receipt-layout -j "${JOBS:-$(nproc)}"
cd "$here"
exec "$build/app/receipt-layout" "$@"
