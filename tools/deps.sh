#!/usr/bin/env bash
# Installs the Debian packages plotix needs to build, run and test, when some are missing.
# As root it installs them; otherwise it prints the one command that would.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config python3
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-qpa-plugins fonts-dejavu-core
    qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xvfb xdotool xclip x11-utils imagemagick libwmf-bin
    fonts-urw-base35  # libwmf only recommends them, and without a font it converts nothing
    desktop-file-utils appstream man-db dpkg-dev file
    inkscape
    poppler-utils  # pdftoppm and pdftotext read the exported PDF files
    clickhouse-server clickhouse-client  # the table tests' servers, run from a temporary folder
)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
