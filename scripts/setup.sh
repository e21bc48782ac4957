#!/usr/bin/env bash
# Installs what the build, the tests and the program need on Debian 12, when missing.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev libxcb1-dev libgtest-dev libgmock-dev ccache
          fonts-liberation2 clang-format cups printer-driver-cups-pdf libcups2-dev python3
          libzbar-dev poppler-utils ghostscript
          # A fast linker for the large sanitized test programs.
          mold
          # The condensed face that stands in for a narrow display font of the report styles.
          fonts-urw-base35
          # Published label sheet sizes the label tables are checked against (data only).
          glabels-data
          # Another label program that reads those sizes; a test compares its sheet with ours.
          glabels
          # The editor driven on a private X server: Qt's X plug-in, Xvfb, input and shots.
          qt6-qpa-plugins xvfb xauth xdotool imagemagick
          # A window manager: a drive runs the editor under one, as on a desktop.
          openbox
          # Reads the clipboard from outside the program.
          xclip
          # Reads the rich text editor's saved RTF files as a second reader.
          unrtf
          # Checks the program's paths through Qt's widgets for freed memory (memcheck.sh).
          valgrind)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
