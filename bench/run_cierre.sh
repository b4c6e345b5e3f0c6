#!/usr/bin/env bash
# Runs the year closing measure on a firm whose journal holds ${FILAS:-1000000}
# lines (made once under ${BENCH_DIR:-/tmp/mostrador-bench-cierre}) and prints
# it with its ratio to the bare statements that write the same rows, and the
# number of lines each wrote. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_cierre"
dir="${BENCH_DIR:-/tmp/mostrador-bench-cierre}"
filas="${FILAS:-1000000}"
if [ ! -f "$dir/$filas/.hecho" ]; then
  echo "preparing $filas journal lines..." >&2
  "$bench" "$dir/$filas" prepare "$filas" && touch "$dir/$filas/.hecho"
fi
out="$("$bench" "$dir/$filas" bare; "$bench" "$dir/$filas" close)"
echo "$out"
echo "$out" | awk '$1 == "bare" { b = $2; nb = $4 } $1 == "close" { c = $2; nc = $4 }
  END { printf "close / bare: %.2f (lines written %d and %d)\n", (b > 0 ? c / b : 0), nc, nb }'
