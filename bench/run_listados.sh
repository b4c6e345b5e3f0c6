#!/usr/bin/env bash
# Runs the listing measures on firms of 10,000 and ${ARTICULOS:-100000}
# articles, and the export on a firm of ${EXPORTAR:-1000000} (each made once
# under ${BENCH_DIR:-/tmp/mostrador-bench-listados}), and prints each with its
# ratio to the bare work and the peak memory of each. Build first:
# scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_listados"
dir="${BENCH_DIR:-/tmp/mostrador-bench-listados}"
export QT_QPA_PLATFORM=offscreen
firma() {
  if [ ! -f "$dir/$1/1.mdb" ]; then
    echo "preparing $1 articles..." >&2
    "$bench" "$dir/$1" prepare "$1"
  fi
}
for n in 10000 "${ARTICULOS:-100000}"; do
  firma "$n"
  out=""
  for m in bare-code list-code bare-margin list-margin; do
    out="$out$("$bench" "$dir/$n" "$m")"$'\n'
  done
  echo "articles $n"
  printf '%s' "$out"
  echo "$out" | awk '{ t[$1] = $2 } END { printf "list-code / bare-code: %.2f\nlist-margin / bare-margin: %.2f\n", t["list-code"] / t["bare-code"], t["list-margin"] / t["bare-margin"] }'
done
# The export of the largest firm's listing against a bare loop writing the
# same cells.
n="${EXPORTAR:-1000000}"
firma "$n"
out="$("$bench" "$dir/$n" bare-xlsx)"$'\n'"$("$bench" "$dir/$n" export)"
echo "articles $n"
echo "$out"
echo "$out" | awk '{ t[$1] = $2 } END { printf "export / bare-xlsx: %.2f\n", t["export"] / t["bare-xlsx"] }'
