#!/bin/sh
# Runs drive_editor.py on a private X server (Xvfb). Exits 77, which ctest counts as
# skipped, where the X tools are missing (scripts/setup.sh installs them).
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
here=$(dirname "$0")
# The script to run is the first argument when it names one, else the editor's.
script=drive_editor.py
case "$1" in *.py) script=$1; shift ;; esac
# RL_XVFB_SCREEN gives a script a larger screen than the usual one.
exec "$here/../../../scripts/with-xvfb.sh" "${RL_XVFB_SCREEN:-1920x1080x24}" python3 "$here/$script" "$@"
