#!/usr/bin/env bash
# Runs the VAT relation measure on a firm of ${FACTURAS:-100000} sales
# invoices, as many tickets and a tenth as many purchases in one year (made
# once under ${BENCH_DIR:-/tmp/mostrador-bench-iva}) and prints it with its
# ratios to the bare sums over the same rows, lines rounded and not. Build first: scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_iva"
dir="${BENCH_DIR:-/tmp/mostrador-bench-iva}"
facturas="${FACTURAS:-100000}"
export QT_QPA_PLATFORM=offscreen
if [ ! -f "$dir/$facturas/1.mdb" ]; then
  echo "preparing $facturas invoices..." >&2
  "$bench" "$dir/$facturas" prepare "$facturas"
fi
out=$("$bench" "$dir/$facturas" year)
echo "$out"
echo "$out" | awk '{ t[$1] = $2 } END { printf "calculate / bare-rounded: %.2f\ncalculate / bare-sums: %.2f\n",
  t["calculate"] / t["bare-rounded"], t["calculate"] / t["bare-sums"] }'
