#!/usr/bin/env bash
# Runs on PostgreSQL the measures whose cost lies in logins and round trips:
# the VAT relation of a year, the two invoice lists opening and the shop
# till's line, on firms of ${ROWS:-1000} rows made under a fresh folder, on a
# private server started here (bench/servidor.sh) whose log counts the logins
# (log_connections) and the statements (log_statement). Prints each measure's
# lines, the logins the server saw while each measure program ran, and the
# statements the till window's connection sent per line entered. Processor
# seconds include the server's processes' (see bench/servidor.sh). Build
# first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
b="$root/build/bench"
rows="${ROWS:-1000}"
export QT_QPA_PLATFORM=offscreen
source "$root/bench/servidor.sh"
cluster="$(mktemp -d /tmp/mostrador-bench-pg.XXXXXX)"
dir="$(mktemp -d /tmp/mostrador-bench-pgdata.XXXXXX)"
stop() { servidor_parar; rm -rf "$cluster" "$dir"; }
trap stop EXIT
servidor_arrancar "$cluster"

sin_registro "$b/mostrador_bench_iva" "$dir/iva" prepare "$rows" >/dev/null
medir "$b/mostrador_bench_iva" "$dir/iva" year
sin_registro "$b/mostrador_bench" "$dir/firma" prepare "$rows" >/dev/null
sin_registro "$b/mostrador_bench" "$dir/firma" prepare-documents "$rows" >/dev/null
medir "$b/mostrador_bench" "$dir/firma" lists
sin_registro "$b/mostrador_bench_tickets" "$dir/firma" prepare "$rows" >/dev/null
contar_caja "$b/mostrador_bench_tickets" "$dir/firma"
