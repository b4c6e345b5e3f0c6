# A private CUPS scheduler with a PDF queue for the print measures, sourced
# by their scripts: `cola_arrancar` starts it and sets $queue, the queue, and
# $jobs, the folder its PDFs land in; `cola_parar` stops it and removes both
# (the sourcing script sets $root).
cola_arrancar() {
  scheduler="$(mktemp -d)"
  jobs="$(mktemp -d)"
  CUPS_SERVER="$(bash "$root/scripts/print-scheduler.sh" start "$scheduler/cups")"
  export CUPS_SERVER
  queue="Banco-$$"
  lpadmin -p "$queue" -E -v "pdf-folder:$jobs" -o media-default=iso_a4_210x297mm
}

cola_parar() {
  [ -n "${scheduler:-}" ] || return 0
  bash "$root/scripts/print-scheduler.sh" stop "$scheduler/cups"
  rm -rf "$scheduler" "$jobs" || true  # the scheduler may still be writing its spool
}
