#!/usr/bin/env bash
# Runs the program on a private X server with the xcb platform; exits 77 (skipped) without
# xvfb-run or xdotool.
#     run-on-xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
