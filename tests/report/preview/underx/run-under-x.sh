#!/bin/sh
# Runs a driver (drive_outline.py unless RL_UNDERX_DRIVER names another) on a private X
# server (Xvfb). Exits 77, which ctest counts as skipped, where the X tools are missing
# (scripts/setup.sh installs them).
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
exec "$(dirname "$0")/../../../../scripts/with-xvfb.sh" 1280x1024x24 python3 "$(dirname "$0")/${RL_UNDERX_DRIVER:-drive_outline.py}" "$@"
