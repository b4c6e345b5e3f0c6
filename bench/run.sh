#!/usr/bin/env bash
# Runs the list and exchange measures on firms of 1,000 and 1,000,000 rows
# (made once under ${BENCH_DIR:-/tmp/mostrador-bench}) and prints each measure
# side by side with its ratio. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench"
dir="${BENCH_DIR:-/tmp/mostrador-bench}"
source "$root/bench/comun.sh"
measures="${MEASURES:-bare-articles open-articles bare-customers open-customers search-customers search-articles key-customers key-articles save-article save-customer export import}"
printf '%-18s %12s %12s %8s %14s\n' measure "s@$small" "s@$large" ratio "peak MB@$large"
# The best of three runs of a measure: "<name> <seconds> <peak KB>".
best() {
  for i in 1 2 3; do "$bench" "$1" "$2" 2>/dev/null | tail -n 1; done | sort -k2 -g | head -n 1
}
for m in $measures; do
  a=$(best "$dir/$small" "$m")
  b=$(best "$dir/$large" "$m")
  sa=$(echo "$a" | awk '{print $2}'); sb=$(echo "$b" | awk '{print $2}'); kb=$(echo "$b" | awk '{print $3}')
  awk -v m="$m" -v sa="$sa" -v sb="$sb" -v kb="$kb" \
    'BEGIN { printf "%-18s %12.4f %12.4f %8.2f %14.1f\n", m, sa, sb, (sa > 0 ? sb / sa : 0), kb / 1024 }'
done
