#!/usr/bin/env bash
# Runs the program on a private X server with the xcb platform; exits 77 (skipped) without
# Xvfb or xdotool.
#     run-on-xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
export QT_QPA_PLATFORM=xcb
exec "$(dirname "$0")/../../../../scripts/with-xvfb.sh" 1280x1024x24 "$@"
