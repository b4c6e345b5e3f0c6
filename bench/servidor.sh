# A private PostgreSQL server for the measures, sourced by the scripts that
# measure on one. `servidor_arrancar <folder>` makes a cluster in
# <folder>/data the first time (a port chosen then and kept in <folder>/port,
# since the firms' data links name it) and starts it, logging every login
# (log_connections) and every statement (log_statement) to <folder>/server.log,
# begun afresh at each start; it exports MOSTRADOR_BENCH_PG, the server the
# measure programs make their firms on, and MOSTRADOR_BENCH_SERVIDOR, the
# server's main process, whose processor time for the measured firm the
# programs add to their own (bench/comun.h, cpuSeconds). A server already
# running on the folder (another run making firms there) is used as it is.
# `servidor_parar` stops the server this script started (the data stay). While
# preparing firms, `sin_registro` runs a command whose statements are not
# logged. Run as root, the server runs as nobody.
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
servidor=""
log=""
arrancado=""

as_server() { if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }

servidor_arrancar() {
  servidor="$1"
  mkdir -p "$servidor"
  if [ ! -f "$servidor/data/PG_VERSION" ]; then
    chmod 755 "$servidor"
    [ "$(id -u)" = 0 ] && chown nobody "$servidor"
    as_server "$pgbin/initdb" -D "$servidor/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
      >"$servidor/initdb.log" 2>&1
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()' \
      >"$servidor/port"
  fi
  local port; port="$(cat "$servidor/port")"
  log="$servidor/server.log"
  arrancado=""
  if ! as_server "$pgbin/pg_ctl" -D "$servidor/data" status >/dev/null 2>&1; then
    as_server sh -c ": >'$log'"
    as_server "$pgbin/pg_ctl" -D "$servidor/data" -l "$log" -w -o "-h 127.0.0.1 -p $port -k $servidor \
      -c fsync=off -c log_connections=on -c log_statement=all -c log_line_prefix='%p '" start >/dev/null
    arrancado=1
  fi
  export MOSTRADOR_BENCH_PG="host=127.0.0.1 port=$port user=postgres"
  MOSTRADOR_BENCH_SERVIDOR="$(head -n 1 "$servidor/data/postmaster.pid")"
  export MOSTRADOR_BENCH_SERVIDOR
}

servidor_parar() {
  [ -n "$servidor" ] && [ -n "$arrancado" ] && as_server "$pgbin/pg_ctl" -D "$servidor/data" -m fast stop >/dev/null 2>&1 || true
}

sin_registro() { PGOPTIONS="-c log_statement=none" "$@"; }

# Runs a measure program and prints its lines, then the logins the server
# saw while it ran.
medir() {
  local desde; desde=$(wc -l <"$log")
  "$@"
  echo "server logins during $(basename "$1") $3: $(tail -n +"$((desde + 1))" "$log" | grep -c 'connection authorized' || true)"
}

# Enters the till's lines on the firm of folder $2 with the till program $1
# and prints the statements the till window's connection sent per line. The
# till window's connection is the one that prepared the till's line insert
# under the program's own statement names; a run enters 301 lines. With
# ENTER_LOG set, the run's part of the server's log is copied there.
contar_caja() {
  local desde; desde=$(wc -l <"$log")
  medir "$1" "$2" enter
  tail -n +"$((desde + 1))" "$log" >"$servidor/enter.log"
  local pid n
  pid=$(grep -m1 'PREPARE mostrador_[0-9]* AS INSERT INTO T_ARTTICK' "$servidor/enter.log" | awk '{print $1}')
  n=$(awk -v p="$pid" '$1 == p && /LOG:  statement: /' "$servidor/enter.log" | wc -l)
  awk -v n="$n" 'BEGIN { printf "till window statements: %d for 301 lines, %.2f a line\n", n, n / 301 }'
  [ -n "${ENTER_LOG:-}" ] && cp "$servidor/enter.log" "$ENTER_LOG"; true
}
