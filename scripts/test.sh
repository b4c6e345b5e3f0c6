#!/usr/bin/env bash
# Installs what is missing, builds Mostrador and runs every test: the data-base
# tests run on SQLite and again on a private PostgreSQL server started for the
# run (a throwaway cluster on 127.0.0.1, stopped at the end); the printing
# tests print through a private CUPS scheduler started for the run (its
# configuration, socket and spool under build/, stopped at the end).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" --tests

pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$pgbin" ]; then
  echo "PostgreSQL is not installed (scripts/install-deps.sh --tests installs it)" >&2
  exit 1
fi
cluster="$(mktemp -d /tmp/mostrador-pg.XXXXXX)"
chmod 755 "$cluster"
# The server refuses to run as root: as root it runs as 'nobody'.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
if [ "$(id -u)" -eq 0 ]; then chown nobody "$cluster"; fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
# A socket path must stay short: a deep checkout puts the scheduler in /tmp.
scheduler="$root/build/print-scheduler"
if [ ${#scheduler} -gt 80 ]; then scheduler="$(mktemp -d /tmp/mostrador-cups.XXXXXX)"; fi
stop_server() {
  as_server "$pgbin/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$cluster"
  bash "$root/scripts/print-scheduler.sh" stop "$scheduler"
}
trap stop_server EXIT
as_server "$pgbin/initdb" -D "$cluster/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1 \
  || { cat "$cluster/initdb.log" >&2; exit 1; }
as_server "$pgbin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
  -o "-h 127.0.0.1 -p $port -k $cluster -c fsync=off -c max_connections=200" start >/dev/null \
  || { cat "$cluster/server.log" >&2; exit 1; }
export MOSTRADOR_TEST_PG="host=127.0.0.1 port=$port user=postgres"

# Every printer the tests see is a queue of the private scheduler.
CUPS_SERVER="$(bash "$root/scripts/print-scheduler.sh" start "$scheduler")"
export CUPS_SERVER
export MOSTRADOR_TEST_CUPS="$CUPS_SERVER"

cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
