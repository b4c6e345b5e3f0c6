#!/usr/bin/env bash
# Runs on PostgreSQL the measures whose cost lies in logins and round trips:
# the VAT relation of a year, the two invoice lists opening and the shop
# till's line, on firms of ${ROWS:-1000} rows made under a fresh folder, on a
# private server started here whose log counts the logins (log_connections)
# and the statements (log_statement). Prints each measure's lines, the logins
# the server saw while each measure program ran, and the statements the till
# window's connection sent per line entered. Build first: scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
b="$root/build/bench"
rows="${ROWS:-1000}"
export QT_QPA_PLATFORM=offscreen
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
cluster="$(mktemp -d /tmp/mostrador-bench-pg.XXXXXX)"; chmod 755 "$cluster"
dir="$(mktemp -d /tmp/mostrador-bench-pgdata.XXXXXX)"
as_server() { if [ "$(id -u)" = 0 ]; then chown -R nobody "$cluster"; runuser -u nobody -- "$@"; else "$@"; fi; }
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
stop() { as_server "$pgbin/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$cluster" "$dir"; }
trap stop EXIT
as_server "$pgbin/initdb" -D "$cluster/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1
as_server "$pgbin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -o "-h 127.0.0.1 -p $port -k $cluster \
  -c fsync=off -c log_connections=on -c log_statement=all -c log_line_prefix='%p '" start >/dev/null
export MOSTRADOR_BENCH_PG="host=127.0.0.1 port=$port user=postgres"
log="$cluster/server.log"

# Runs a measure program and prints its lines, then the logins it made.
medir() {
  local desde; desde=$(wc -l <"$log")
  "$@"
  echo "server logins during $(basename "$1") $3: $(tail -n +"$((desde + 1))" "$log" | grep -c 'connection authorized' || true)"
}

"$b/mostrador_bench_iva" "$dir/iva" prepare "$rows" >/dev/null
medir "$b/mostrador_bench_iva" "$dir/iva" year
"$b/mostrador_bench" "$dir/firma" prepare "$rows" >/dev/null
"$b/mostrador_bench" "$dir/firma" prepare-documents "$rows" >/dev/null
medir "$b/mostrador_bench" "$dir/firma" lists
"$b/mostrador_bench_tickets" "$dir/firma" prepare "$rows" >/dev/null
desde=$(wc -l <"$log")
medir "$b/mostrador_bench_tickets" "$dir/firma" enter
# The till window's connection is the one that prepared the till's line
# insert under the program's own statement names; a run enters 301 lines.
tail -n +"$((desde + 1))" "$log" >"$cluster/enter.log"
pid=$(grep -m1 'PREPARE mostrador_[0-9]* AS INSERT INTO T_ARTTICK' "$cluster/enter.log" | awk '{print $1}')
n=$(awk -v p="$pid" '$1 == p && /LOG:  statement: /' "$cluster/enter.log" | wc -l)
awk -v n="$n" 'BEGIN { printf "till window statements: %d for 301 lines, %.2f a line\n", n, n / 301 }'
[ -n "${ENTER_LOG:-}" ] && cp "$cluster/enter.log" "$ENTER_LOG"; true
