#!/usr/bin/env bash
# Runs every measure on firms of ${SIZES:-1000 100000 1000000} rows, made
# once under ${BENCH_DIR:-/tmp/mostrador-bench}/<rows> (customers, articles,
# sales and purchase invoices of the working year and this year's tickets,
# <rows> of each), and prints for each size every piece of work done through
# the program against its bare baseline on the same file, with the ratio
# program/bare and the peak memory of the process. Times are the processor
# seconds of the measuring process (the data base is in the same process), so
# other work on the machine does not weigh on them. Measures that have no bare
# counterpart print their seconds alone. Build first: scripts/build.sh --tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
b="$root/build/bench"
dir="${BENCH_DIR:-/tmp/mostrador-bench}"
sizes="${SIZES:-1000 100000 1000000}"
export QT_QPA_PLATFORM=offscreen

# Makes the firm of a size, step by step, each step once.
preparar() {
  local f="$dir/$1"
  mkdir -p "$f"
  if [ ! -f "$f/.ficheros" ]; then
    echo "preparing $1 customers and articles..." >&2
    "$b/mostrador_bench" "$f" prepare "$1" && touch "$f/.ficheros"
  fi
  if [ ! -f "$f/.documentos" ]; then
    echo "preparing $1 sales and purchase invoices..." >&2
    "$b/mostrador_bench" "$f" prepare-documents "$1" && touch "$f/.documentos"
  fi
  if [ ! -f "$f/.tickets" ]; then
    echo "preparing $1 tickets..." >&2
    "$b/mostrador_bench_tickets" "$f" prepare "$1" && touch "$f/.tickets"
  fi
}

# The best of three runs of a measure that runs alone: "<name> <seconds> <peak KB>".
solo() {
  for i in 1 2 3; do "$b/mostrador_bench" "$1" "$2" 2>/dev/null | tail -n 1; done | sort -k2 -g | head -n 1
}

# Prints a line: size, work, program, bare, ratio, peak MB, from the measure
# lines in $salida.
par() {
  echo "$salida" | awk -v n="$1" -v w="$2" -v p="$3" -v q="$4" '
    $1 == p { ps = $2; kb = $3 } $1 == q { bs = $2; if ($3 > kb) kb = $3 }
    END { printf "%-9s %-26s %10.4f %10.4f %8.2f %9.1f\n", n, w, ps, bs, (bs > 0 ? ps / bs : 0), kb / 1024 }'
}

printf '%-9s %-26s %10s %10s %8s %9s\n' rows work program bare ratio "peak MB"
for n in $sizes; do
  preparar "$n"
  f="$dir/$n"
  salida="$("$b/mostrador_bench" "$f" lists)"
  par "$n" "sales list opens" open-sales bare-sales
  par "$n" "purchase list opens" open-purchases bare-purchases
  salida="$("$b/mostrador_bench_tickets" "$f" enter)"
  par "$n" "till: 100 codes + Enter" enter bare-enter
  salida="$("$b/mostrador_bench_cuentas" "$f")"
  par "$n" "bar: 50 tables settled" settle bare-settle
  salida="$("$b/mostrador_bench_caja" "$f")"
  par "$n" "cash closing (all tickets)" close bare-pass
  salida="$(solo "$f" open-articles; solo "$f" bare-articles; solo "$f" open-customers; solo "$f" bare-customers)"
  par "$n" "article file opens" open-articles bare-articles
  par "$n" "customer file opens" open-customers bare-customers
  for m in search-customers search-articles key-customers key-articles save-article save-customer export import; do
    solo "$f" "$m" | awk -v n="$n" '{ printf "%-9s %-26s %10.4f %10s %8s %9.1f\n", n, $1, $2, "-", "-", $3 / 1024 }'
  done
done
