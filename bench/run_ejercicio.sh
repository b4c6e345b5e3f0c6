#!/usr/bin/env bash
# A firm's year on both engines: every piece of work below on firms of
# 1,000, 100,000 and 1,000,000 rows (SIZES), on SQLite and on PostgreSQL
# (ENGINES: "sqlite postgresql"), each against its bare data-base work, in one
# table: engine, rows, work, program seconds, bare seconds, program / bare,
# and the peak memory of each side's process.
#
#   listing to its end     the article listing listed and its grid taken to
#                          the last row, against the statement read to its
#                          last row (wall-clock seconds; rows: articles)
#   journal printout       the year's journal printed onto a PDF queue of a
#                          private CUPS scheduler (rows: journal lines)
#   ledger printout        the ledger of the sales account, the same way
#   P&L printout           the profit-and-loss account, the same way
#   year closing           the closing entries written
#   VAT calculation        the VAT relation of the year (wall-clock; rows: sales
#                          invoices, as many tickets, three lines each),
#                          against the same sums with each line rounded to
#                          cents by the engine's ROUND, and against the plain
#                          sums
#   sales / purchase list  the invoice lists opened from the main window
#   opens                  (rows: customers, articles and each kind of invoice)
#
# Seconds are processor seconds unless said: the measuring process's own
# and, on PostgreSQL, the server's on behalf of the measured firm (its
# sessions on the firm's data base, its main process and its ended children:
# bench/comun.h, cpuSeconds), the server's work being part of both sides, so
# other work on the machine weighs little on them. On PostgreSQL the script also prints the logins the server
# saw while the list openings and the VAT calculation ran (each program's
# whole run: its own firm opening included) and the statements a line
# entered at the shop till sends (on the smallest firm).
#
# The firms are made once under ${BENCH_DIR:-/work/benchdata}/<engine>/<work>/<rows>
# and kept, as is the PostgreSQL cluster (<BENCH_DIR>/postgresql/servidor),
# which this script starts and stops again at its end (a server already
# running there is used and left running): a later run measures at once.
# Firms are made with their statements unlogged; while one is being made,
# do not start a second run on the same BENCH_DIR. PREPARE_ONLY=1 makes the firms and measures nothing. Build first:
# scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
b="${BENCH_BIN:-$root/build/bench}"
dir="${BENCH_DIR:-/work/benchdata}"
sizes="${SIZES:-1000 100000 1000000}"
engines="${ENGINES:-sqlite postgresql}"
export QT_QPA_PLATFORM=offscreen
source "$root/bench/servidor.sh"
source "$root/bench/cola.sh"
fin() { cola_parar; servidor_parar; }
trap fin EXIT

# Runs a preparing step once: its folder's marker $2 made when it succeeds.
paso() {
  local f="$1" marca="$2"; shift 2
  [ -f "$f/$marca" ] && return 0
  echo "preparing $f ($marca)..." >&2
  mkdir -p "$f"
  sin_registro nice -n 10 "$@" && touch "$f/$marca"
}

# Makes the firms of an engine and size.
preparar() {
  local e="$1" n="$2" p
  for p in listados impresion perdidas cierre iva; do
    paso "$dir/$e/$p/$n" .hecho "$b/mostrador_bench_$p" "$dir/$e/$p/$n" prepare "$n"
  done
  paso "$dir/$e/listas/$n" .ficheros "$b/mostrador_bench" "$dir/$e/listas/$n" prepare "$n"
  paso "$dir/$e/listas/$n" .documentos "$b/mostrador_bench" "$dir/$e/listas/$n" prepare-documents "$n"
}

# Prints a row of the table from the measure lines in $salida
# ("<measure> <seconds> <peak KB>"): engine, size, work, program measure,
# bare measure.
fila() {
  echo "$salida" | awk -v e="$1" -v n="$2" -v w="$3" -v p="$4" -v q="$5" '
    $1 == p { ps = $2; pk = $3 } $1 == q { bs = $2; bk = $3 }
    END { printf "%-10s %8s %-22s %9.4f %9.4f %7.2f %8.1f %8.1f\n", e, n, w, ps, bs, (bs > 0 ? ps / bs : 0),
          pk / 1024, bk / 1024 }'
}

uptime
cola_arrancar
notas=""
printf '%-10s %8s %-22s %9s %9s %7s %8s %8s\n' engine rows work program bare ratio "prog MB" "bare MB"
for e in $engines; do
  if [ "$e" = postgresql ]; then
    servidor_arrancar "$dir/postgresql/servidor"
  else
    export MOSTRADOR_BENCH_PG="" MOSTRADOR_BENCH_SERVIDOR=""
  fi
  for n in $sizes; do
    preparar "$e" "$n"
    [ -n "${PREPARE_ONLY:-}" ] && continue
    salida="$("$b/mostrador_bench_listados" "$dir/$e/listados/$n" bare-end;
              "$b/mostrador_bench_listados" "$dir/$e/listados/$n" list-end)"
    fila "$e" "$n" "listing to its end (wall)" list-end bare-end
    salida=""
    for m in diario bare-diario mayor bare-mayor; do
      salida="$salida$("$b/mostrador_bench_impresion" "$dir/$e/impresion/$n" "$m" "$queue")"$'\n'
      rm -f "$jobs"/*
    done
    fila "$e" "$n" "journal printout" diario bare-diario
    fila "$e" "$n" "ledger printout" mayor bare-mayor
    salida="$("$b/mostrador_bench_perdidas" "$dir/$e/perdidas/$n" perdidas "$queue"; rm -f "$jobs"/*
              "$b/mostrador_bench_perdidas" "$dir/$e/perdidas/$n" bare-perdidas "$queue"; rm -f "$jobs"/*)"
    fila "$e" "$n" "P&L printout" perdidas bare-perdidas
    salida="$("$b/mostrador_bench_cierre" "$dir/$e/cierre/$n" bare; "$b/mostrador_bench_cierre" "$dir/$e/cierre/$n" close)"
    fila "$e" "$n" "year closing" close bare
    if [ "$e" = postgresql ]; then
      salida="$(medir "$b/mostrador_bench_iva" "$dir/$e/iva/$n" year)"
      notas="$notas$(echo "$salida" | grep '^server logins' | sed "s/^/$e $n: /")"$'\n'
    else
      salida="$("$b/mostrador_bench_iva" "$dir/$e/iva/$n" year)"
    fi
    fila "$e" "$n" "VAT calculation (wall)" calculate bare-rounded
    fila "$e" "$n" "  against plain sums" calculate bare-sums
    if [ "$e" = postgresql ]; then
      salida="$(medir "$b/mostrador_bench" "$dir/$e/listas/$n" lists)"
      notas="$notas$(echo "$salida" | grep '^server logins' | sed "s/^/$e $n: /")"$'\n'
    else
      salida="$("$b/mostrador_bench" "$dir/$e/listas/$n" lists)"
    fi
    fila "$e" "$n" "sales list opens" open-sales bare-sales
    fila "$e" "$n" "purchase list opens" open-purchases bare-purchases
  done
  if [ "$e" = postgresql ]; then
    set -- $sizes
    paso "$dir/$e/listas/$1" .tickets "$b/mostrador_bench_tickets" "$dir/$e/listas/$1" prepare "$1"
    [ -n "${PREPARE_ONLY:-}" ] || notas="$notas$(contar_caja "$b/mostrador_bench_tickets" "$dir/$e/listas/$1" |
                                              grep '^till window' | sed "s/^/$e $1: /")"$'\n'
    servidor_parar
    servidor=""
  fi
done
printf '%s' "$notas"
uptime
