#!/usr/bin/env bash
# Prints the year's journal and the ledger of the sales account on firms
# with a journal of 1,000, 100,000 and 1,000,000 lines (made once under
# ${BENCH_DIR:-/tmp/mostrador-bench-impresion}) onto a PDF queue of a private
# CUPS scheduler, and each against its bare work: plain statements drawn into
# a PDF and sent. Prints processor seconds and peak memory per measure and
# size, and program / bare. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_impresion"
dir="${BENCH_DIR:-/tmp/mostrador-bench-impresion}"
sizes="${SIZES:-1000 100000 1000000}"
export QT_QPA_PLATFORM=offscreen
for rows in $sizes; do
  if [ ! -f "$dir/$rows/1.mdb" ]; then
    echo "preparing $rows rows..." >&2
    "$bench" "$dir/$rows" prepare "$rows"
  fi
done
scheduler="$(mktemp -d)"
jobs="$(mktemp -d)"
CUPS_SERVER="$(bash "$root/scripts/print-scheduler.sh" start "$scheduler/cups")"
export CUPS_SERVER
cleanup() {
  bash "$root/scripts/print-scheduler.sh" stop "$scheduler/cups"
  rm -rf "$scheduler" "$jobs"
}
trap cleanup EXIT
queue="Banco-$$"
lpadmin -p "$queue" -E -v "pdf-folder:$jobs" -o media-default=iso_a4_210x297mm
measures="diario bare-diario mayor bare-mayor"
declare -A t m
for rows in $sizes; do
  for x in $measures; do
    read -r _ s kb < <("$bench" "$dir/$rows" "$x" "$queue")
    t[$x,$rows]=$s
    m[$x,$rows]=$kb
    rm -f "$jobs"/*
  done
done
printf '%-12s %10s %12s %10s\n' measure rows seconds peak-MB
for x in $measures; do
  for rows in $sizes; do
    awk -v x="$x" -v r="$rows" -v s="${t[$x,$rows]}" -v k="${m[$x,$rows]}" \
      'BEGIN { printf "%-12s %10d %12.3f %10.1f\n", x, r, s, k / 1024 }'
  done
done
for x in diario mayor; do
  for rows in $sizes; do
    awk -v x="$x" -v r="$rows" -v a="${t[$x,$rows]}" -v b="${t[bare-$x,$rows]}" \
      'BEGIN { printf "%s / bare-%s @%d: %.2f\n", x, x, r, (b > 0 ? a / b : 0) }'
  done
done
