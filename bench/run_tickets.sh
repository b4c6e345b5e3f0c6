#!/usr/bin/env bash
# Runs the till measures on firms of 1,000 and 1,000,000 stored tickets (made
# once under ${BENCH_DIR:-/tmp/mostrador-bench-tickets}) and prints each
# measure side by side with its ratio, then the accepted line and the new
# ticket against the bare transaction on each firm. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_tickets"
dir="${BENCH_DIR:-/tmp/mostrador-bench-tickets}"
source "$root/bench/comun.sh"
# Three runs on each firm; of each measure the best.
declare -A t
for rows in "$small" "$large"; do
  for i in 1 2 3; do "$bench" "$dir/$rows" lines; done > "$dir/$rows.runs"
  for m in bare-line accept-line new-ticket; do
    t[$m,$rows]=$(awk -v m="$m" '$1 == m { print $2 }' "$dir/$rows.runs" | sort -g | head -n 1)
  done
done
printf '%-14s %12s %12s %8s\n' measure "s@$small" "s@$large" ratio
for m in bare-line accept-line new-ticket; do
  awk -v m="$m" -v a="${t[$m,$small]}" -v b="${t[$m,$large]}" \
    'BEGIN { printf "%-14s %12.4f %12.4f %8.2f\n", m, a, b, (a > 0 ? b / a : 0) }'
done
# Against the bare transaction of the same runs: the disk's speed at
# committing, which changes from run to run, falls out.
for rows in "$small" "$large"; do
  for m in accept-line new-ticket; do
    awk -v r="$rows" -v m="$m" -v a="${t[$m,$rows]}" -v b="${t[bare-line,$rows]}" \
      'BEGIN { printf "%s / bare-line @%s: %.2f\n", m, r, (b > 0 ? a / b : 0) }'
  done
done
