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
# A listing scrolled to its end: the article listing of firms of 1,000,
# 100,000 and 1,000,000 articles listed and taken to its last row in the
# viewer, against the bare statement read to its last row; on SQLite, and on
# PostgreSQL too when MOSTRADOR_BENCH_PG names a server ("host=... user=...",
# each firm a data base of it, made once).
final() {
  local carpeta="$1" n="$2"
  if [ ! -f "$carpeta/1.UDL" ]; then
    echo "preparing $n articles in $carpeta..." >&2
    "$bench" "$carpeta" prepare "$n"
  fi
  out="$("$bench" "$carpeta" bare-end)"$'\n'"$("$bench" "$carpeta" list-end)"
  echo "$out" | sed "s/^/@$n /"
  echo "$out" | awk -v n="$n" '{ t[$1] = $2; m[$1] = $3 } END {
    printf "list-end / bare-end @%s: %.2f (peak %d KB against %d KB)\n", n, t["list-end"] / t["bare-end"], m["list-end"], m["bare-end"] }'
}
for n in ${FINAL:-1000 100000 1000000}; do
  echo "sqlite"
  MOSTRADOR_BENCH_PG= final "$dir/final/$n" "$n"
  if [ -n "${MOSTRADOR_BENCH_PG:-}" ]; then
    echo "postgresql"
    final "$dir/final-pg/$n" "$n"
  fi
done
