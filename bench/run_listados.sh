#!/usr/bin/env bash
# Runs the listing measures on firms of 10,000 and ${ARTICULOS:-100000}
# articles (made once under ${BENCH_DIR:-/tmp/mostrador-bench-listados}) and
# prints each with its ratio to the bare statement's first page, and the peak
# memory of the listing at both sizes. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_listados"
dir="${BENCH_DIR:-/tmp/mostrador-bench-listados}"
export QT_QPA_PLATFORM=offscreen
for n in 10000 "${ARTICULOS:-100000}"; do
  if [ ! -f "$dir/$n/1.mdb" ]; then
    echo "preparing $n articles..." >&2
    "$bench" "$dir/$n" prepare "$n"
  fi
  out=""
  for m in bare-code list-code bare-margin list-margin; do
    out="$out$("$bench" "$dir/$n" "$m")"$'\n'
  done
# The export of the largest firm's listing against a bare loop writing the
# same cells, with the peak memory of each.
n="${EXPORTAR:-1000000}"
if [ ! -f "$dir/$n/1.mdb" ]; then
  echo "preparing $n articles..." >&2
  "$bench" "$dir/$n" prepare "$n"
fi
out="$("$bench" "$dir/$n" bare-xlsx)"$'\n'"$("$bench" "$dir/$n" export)"
echo "articles $n"
echo "$out"
echo "$out" | awk '{ t[$1] = $2 } END { printf "export / bare-xlsx: %.2f\n", t["export"] / t["bare-xlsx"] }'
  echo "articles $n"
  printf '%s' "$out"
  echo "$out" | awk '{ t[$1] = $2 } END { printf "list-code / bare-code: %.2f\nlist-margin / bare-margin: %.2f\n", t["list-code"] / t["bare-code"], t["list-margin"] / t["bare-margin"] }'
done
# The export of the largest firm's listing against a bare loop writing the
# same cells, with the peak memory of each.
n="${EXPORTAR:-1000000}"
if [ ! -f "$dir/$n/1.mdb" ]; then
  echo "preparing $n articles..." >&2
  "$bench" "$dir/$n" prepare "$n"
fi
out="$("$bench" "$dir/$n" bare-xlsx)"$'\n'"$("$bench" "$dir/$n" export)"
echo "articles $n"
echo "$out"
echo "$out" | awk '{ t[$1] = $2 } END { printf "export / bare-xlsx: %.2f\n", t["export"] / t["bare-xlsx"] }'
