#!/usr/bin/env bash
# Installs the Debian packages Mostrador needs to build and run; with --tests
# also those its tests need. Only what is missing is installed; running it
# again changes nothing.
set -euo pipefail

# To build and run the program.
RUN_PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  # Qt 6: widgets, SQL drivers, printing, and Qt's own texts in Spanish
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-translations-l10n
  libgl-dev
  # libraries behind the platform layer
  libxlsxwriter-dev libminizip-dev libcurl4-openssl-dev libarchive-dev
  libsodium-dev libicu-dev libsqlite3-dev zlib1g-dev libpq-dev libcups2-dev
  # a virtual display, for a machine without one
  xvfb xauth
  # fonts standing in for the usual office fonts
  fonts-liberation2 fonts-dejavu-core fonts-crosextra-carlito
)

# To build and run the tests.
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev
  poppler-utils zbar-tools python3-pyftpdlib python3-openpyxl sqlite3
  postgresql
  # the end-to-end runs: a window manager, real mouse and keys, the
  # accessibility bus, screenshots of a failed run
  openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi imagemagick
  # a private print scheduler for the printing tests
  cups-daemon cups-client
)

PACKAGES=("${RUN_PACKAGES[@]}")
if [ "${1:-}" = "--tests" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
