#!/usr/bin/env bash
# Runs the cash drawer measures on a firm of ${TICKETS:-100000} tickets of
# five lines each (made once under ${BENCH_DIR:-/tmp/mostrador-bench-caja})
# and prints each measure with its ratio to the bare aggregate statements
# over the same rows. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_caja"
dir="${BENCH_DIR:-/tmp/mostrador-bench-caja}"
tickets="${TICKETS:-100000}"
export QT_QPA_PLATFORM=offscreen
if [ ! -f "$dir/$tickets/1.mdb" ]; then
  echo "preparing $tickets tickets..." >&2
  "$bench" "$dir/$tickets" prepare "$tickets"
fi
out=$("$bench" "$dir/$tickets" period)
echo "$out"
bare=$(echo "$out" | awk '$1 == "bare-sums" { print $2 }')
for m in consult close; do
  echo "$out" | awk -v m="$m" -v b="$bare" '$1 == m { printf "%s / bare-sums: %.2f\n", m, (b > 0 ? $2 / b : 0) }'
done
