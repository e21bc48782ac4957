#!/bin/sh
# Runs drive_editor.py on a private X server (Xvfb). Exits 77, which ctest counts as
# skipped, where the X tools are missing (scripts/setup.sh installs them).
for tool in xvfb-run xdotool import python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
here=$(dirname "$0")
exec xvfb-run -a -s "-screen 0 1920x1080x24" python3 "$here/drive_editor.py" "$@"
