#!/usr/bin/env bash
# Prints the year's journal and the ledger of the sales account on firms
# with a journal of 1,000, 100,000 and 1,000,000 lines (made once under
# ${BENCH_DIR:-/tmp/mostrador-bench-impresion}) onto a PDF queue of a private
# CUPS scheduler, and each against its bare work: plain statements drawn into
# a PDF and sent. Prints processor seconds and peak memory per measure and
# size, and program / bare. Build first: scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_impresion"
dir="${BENCH_DIR:-/tmp/mostrador-bench-impresion}"
measures="diario bare-diario mayor bare-mayor"
source "$root/bench/impresion.sh"
