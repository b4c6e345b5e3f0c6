#!/usr/bin/env bash
# Runs the year closing measure on firms whose journal holds 1,000 and
# 1,000,000 lines (made once under ${BENCH_DIR:-/tmp/mostrador-bench-cierre})
# and prints it on each with its ratio to the bare statements that write the
# same rows, and the number of lines each wrote. Build first: scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_cierre"
dir="${BENCH_DIR:-/tmp/mostrador-bench-cierre}"
source "$root/bench/comun.sh"
for rows in "$small" "$large"; do
  out="$("$bench" "$dir/$rows" bare; "$bench" "$dir/$rows" close)"
  echo "$out" | sed "s/^/@$rows /"
  echo "$out" | awk -v r="$rows" '$1 == "bare" { b = $2; nb = $4 } $1 == "close" { c = $2; nc = $4 }
    END { printf "close / bare @%s: %.2f (lines written %d and %d)\n", r, (b > 0 ? c / b : 0), nc, nb }'
done
