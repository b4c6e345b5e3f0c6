#!/usr/bin/env bash
# Installs every Debian package Mostrador needs to build, run and test.
# Only what is missing is installed; running it again changes nothing.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  # Qt 6: widgets, SQL drivers, printing
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  libgl-dev
  # libraries behind the platform layer
  libxlsxwriter-dev libminizip-dev libcurl4-openssl-dev libarchive-dev
  libsodium-dev libicu-dev libsqlite3-dev zlib1g-dev libpq-dev libcups2-dev
  # tests
  googletest libgtest-dev libgmock-dev
  xvfb xauth poppler-utils zbar-tools python3-pyftpdlib python3-openpyxl sqlite3
  postgresql
  # a private print scheduler for the printing tests
  cups-daemon cups-client
  # fonts standing in for the usual office fonts
  fonts-liberation2 fonts-dejavu-core fonts-crosextra-carlito
)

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
