#!/usr/bin/env bash
# Prints the profit-and-loss account from its window on firms with a journal
# of 1,000, 100,000 and 1,000,000 lines (made once under
# ${BENCH_DIR:-/tmp/mostrador-bench-perdidas}) onto a PDF queue of a private
# CUPS scheduler, and against it its bare work: the same balances by grouped
# statements, drawn into a PDF and sent. Prints processor seconds and peak
# memory per measure and size, and program / bare. With MOSTRADOR_BENCH_PG
# naming a PostgreSQL server (bench/servidor.sh starts a private one and
# sets MOSTRADOR_BENCH_SERVIDOR too, so that the server's time counts) the
# firms are made there: give a fresh BENCH_DIR then. bench/run_ejercicio.sh
# runs this measure on both engines.
# Build first: scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bench/mostrador_bench_perdidas"
dir="${BENCH_DIR:-/tmp/mostrador-bench-perdidas}"
measures="perdidas bare-perdidas"
source "$root/bench/impresion.sh"
