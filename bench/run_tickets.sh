#!/usr/bin/env bash
# Runs the till measures on firms of 1,000 and 1,000,000 stored tickets (made
# once under ${BENCH_DIR:-/tmp/mostrador-bench-tickets}) and prints each
# measure side by side with its ratio, then the accepted line against the bare
# transaction on each firm. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_tickets"
dir="${BENCH_DIR:-/tmp/mostrador-bench-tickets}"
source "$root/bench/comun.sh"
# The best of three runs of a measure: its seconds.
best() {
  for i in 1 2 3; do "$bench" "$1" "$2" | tail -n 1; done | sort -k2 -g | head -n 1 | awk '{print $2}'
}
declare -A t
printf '%-14s %12s %12s %8s\n' measure "s@$small" "s@$large" ratio
for m in bare-line accept-line new-ticket; do
  t[$m,$small]=$(best "$dir/$small" "$m")
  t[$m,$large]=$(best "$dir/$large" "$m")
  awk -v m="$m" -v a="${t[$m,$small]}" -v b="${t[$m,$large]}" \
    'BEGIN { printf "%-14s %12.4f %12.4f %8.2f\n", m, a, b, (a > 0 ? b / a : 0) }'
done
for rows in "$small" "$large"; do
  awk -v r="$rows" -v a="${t[accept-line,$rows]}" -v b="${t[bare-line,$rows]}" \
    'BEGIN { printf "accept-line / bare-line @%s: %.2f\n", r, (b > 0 ? a / b : 0) }'
done
