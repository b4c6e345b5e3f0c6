#!/usr/bin/env bash
# Installs what is missing, builds Mostrador (the program alone, no tests) and
# starts it in its program folder (MOSTRADOR_DIR, by default ~/Mostrador). On
# first start the program creates its installation data there. Without a
# display it prints the command that starts it under a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
folder="${MOSTRADOR_DIR:-$HOME/Mostrador}"
mkdir -p "$folder"
cd "$folder"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start it under a virtual display with:"
  echo "  cd \"$folder\" && xvfb-run -a -s '-screen 0 1600x1000x24' \"$root/build/src/app/mostrador\""
  exit 0
fi
exec "$root/build/src/app/mostrador"
