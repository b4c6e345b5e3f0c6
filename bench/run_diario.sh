#!/usr/bin/env bash
# Runs the journal measures on firms with a journal of 1,000 and 1,000,000
# lines (made once under ${BENCH_DIR:-/tmp/mostrador-bench-diario}) and prints
# each measure side by side with its ratio, then each consultation against
# its bare grouped statement on each firm. Build first: scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_diario"
dir="${BENCH_DIR:-/tmp/mostrador-bench-diario}"
source "$root/bench/comun.sh"
measures="open save bare-ledger ledger bare-balance balance bare-auxiliar auxiliar"
declare -A t
for rows in "$small" "$large"; do
  for m in $measures; do
    t[$m,$rows]=$("$bench" "$dir/$rows" "$m" | awk '{ print $2 }')
  done
done
printf '%-14s %12s %12s %8s\n' measure "s@$small" "s@$large" ratio
for m in $measures; do
  awk -v m="$m" -v a="${t[$m,$small]}" -v b="${t[$m,$large]}" \
    'BEGIN { printf "%-14s %12.4f %12.4f %8.2f\n", m, a, b, (a > 0 ? b / a : 0) }'
done
for rows in "$small" "$large"; do
  for m in ledger balance auxiliar; do
    awk -v r="$rows" -v m="$m" -v a="${t[$m,$rows]}" -v b="${t[bare-$m,$rows]}" \
      'BEGIN { printf "%s / bare-%s @%s: %.2f\n", m, m, r, (b > 0 ? a / b : 0) }'
  done
done
