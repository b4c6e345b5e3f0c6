#!/usr/bin/env bash
# Runs the bar settlement measures on firms with no stored ticket and with
# 1,000,000 (made once by the till measures' program under
# ${BENCH_DIR:-/tmp/mostrador-bench-tickets}) and prints each measure side by
# side with its ratio, then the settlement against the bare transaction on
# each firm. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_tickets"
dir="${BENCH_DIR:-/tmp/mostrador-bench-tickets}"
SMALL_ROWS="${SMALL_ROWS:-0}"
source "$root/bench/comun.sh"
declare -A t
for rows in "$small" "$large"; do
  for i in 1 2 3; do "$root/build/bench/mostrador_bench_cuentas" "$dir/$rows"; done > "$dir/$rows.cuentas"
  for m in bare-settle settle; do
    t[$m,$rows]=$(awk -v m="$m" '$1 == m { print $2 }' "$dir/$rows.cuentas" | sort -g | head -n 1)
  done
done
printf '%-12s %12s %12s %8s\n' measure "s@$small" "s@$large" ratio
for m in bare-settle settle; do
  awk -v m="$m" -v a="${t[$m,$small]}" -v b="${t[$m,$large]}" \
    'BEGIN { printf "%-12s %12.4f %12.4f %8.2f\n", m, a, b, (a > 0 ? b / a : 0) }'
done
for rows in "$small" "$large"; do
  awk -v r="$rows" -v a="${t[settle,$rows]}" -v b="${t[bare-settle,$rows]}" \
    'BEGIN { printf "settle / bare-settle @%s: %.2f\n", r, (b > 0 ? a / b : 0) }'
done
