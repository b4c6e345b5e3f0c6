#!/usr/bin/env bash
# Installs what is missing and builds Mostrador into build/, on every core.
# Plain, only the program; with --tests also its tests and benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests=OFF
if [ "${1:-}" = "--tests" ]; then tests=ON; fi
if [ "$tests" = ON ]; then
  bash "$root/scripts/install-deps.sh" --tests
else
  bash "$root/scripts/install-deps.sh"
fi
# Compiled objects are kept by ccache, shared between checkouts of the tree.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DMOSTRADOR_TESTS="$tests" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
