#!/usr/bin/env bash
# A private CUPS scheduler for the tests, all of it under one folder: its
# configuration, socket, spool and logs, and the pdf-folder backend, whose
# queues keep each job's document as a PDF file in a folder.
#
#   print-scheduler.sh start FOLDER   starts it; prints the socket to point CUPS_SERVER at
#   print-scheduler.sh stop FOLDER    stops it
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
action="$1"
base="$2"

if [ "$action" = stop ]; then
  if [ -f "$base/cupsd.pid" ]; then
    kill "$(cat "$base/cupsd.pid")" 2>/dev/null || true
    rm -f "$base/cupsd.pid"
  fi
  exit 0
fi

cupsd=/usr/sbin/cupsd
if [ ! -x "$cupsd" ] || ! command -v lpstat >/dev/null; then
  echo "The CUPS scheduler is not installed (scripts/install-deps.sh --tests installs it)" >&2
  exit 1
fi
"$0" stop "$base"
rm -rf "$base"
mkdir -p "$base/etc" "$base/spool/tmp" "$base/cache" "$base/state" "$base/log" "$base/bin/backend"
ln -s /usr/lib/cups/daemon "$base/bin/daemon"
install -m 0755 "$root/tests/support/cups/pdf-folder" "$base/bin/backend/pdf-folder"
if [ "$(id -u)" -eq 0 ]; then
  # Run as root, the scheduler runs a backend that others may not execute
  # as root too, so it can write into the tests' own folders.
  chmod 0700 "$base/bin/backend/pdf-folder"
  user_lines=""
else
  user_lines="User $(id -un)
Group $(id -gn)"
fi
cat >"$base/etc/cups-files.conf" <<CONF
ServerRoot $base/etc
ServerBin $base/bin
DataDir /usr/share/cups
RequestRoot $base/spool
TempDir $base/spool/tmp
CacheDir $base/cache
StateDir $base/state
ErrorLog $base/log/error_log
AccessLog $base/log/access_log
PageLog $base/log/page_log
Printcap $base/printcap
FileDevice No
$user_lines
CONF
# Only this socket, and every operation allowed to whoever reaches it.
cat >"$base/etc/cupsd.conf" <<CONF
Listen $base/cups.sock
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
"$cupsd" -f -c "$base/etc/cupsd.conf" -s "$base/etc/cups-files.conf" >"$base/log/cupsd.out" 2>&1 &
echo $! >"$base/cupsd.pid"
for _ in $(seq 100); do
  if CUPS_SERVER="$base/cups.sock" lpstat -r 2>/dev/null | grep -q "is running"; then
    echo "$base/cups.sock"
    exit 0
  fi
  sleep 0.1
done
echo "The test print scheduler did not start:" >&2
cat "$base/log/cupsd.out" "$base/log/error_log" >&2 2>/dev/null || true
"$0" stop "$base"
exit 1
