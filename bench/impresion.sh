# Shared by the print measures' scripts: each size's firm made once under
# "$dir", a private CUPS scheduler with a PDF queue, each measure run on each
# size, then processor seconds and peak memory per measure and size and each
# program measure over its bare one. The sourcing script sets $bench, the
# benchmark program, $dir, and $measures, each program measure followed by
# its "bare-" counterpart; SIZES overrides the sizes.
sizes="${SIZES:-1000 100000 1000000}"
export QT_QPA_PLATFORM=offscreen
for rows in $sizes; do
  if [ ! -f "$dir/$rows/.hecho" ]; then
    echo "preparing $rows rows..." >&2
    "$bench" "$dir/$rows" prepare "$rows" && touch "$dir/$rows/.hecho"
  fi
done
source "$root/bench/cola.sh"
trap cola_parar EXIT
cola_arrancar
declare -A t m
for rows in $sizes; do
  for x in $measures; do
    read -r _ s kb < <("$bench" "$dir/$rows" "$x" "$queue")
    t[$x,$rows]=$s
    m[$x,$rows]=$kb
    rm -f "$jobs"/*
  done
done
printf '%-14s %10s %12s %10s\n' measure rows seconds peak-MB
for x in $measures; do
  for rows in $sizes; do
    awk -v x="$x" -v r="$rows" -v s="${t[$x,$rows]}" -v k="${m[$x,$rows]}" \
      'BEGIN { printf "%-14s %10d %12.4f %10.1f\n", x, r, s, k / 1024 }'
  done
done
for x in $measures; do
  [ "${x#bare-}" = "$x" ] || continue
  for rows in $sizes; do
    awk -v x="$x" -v r="$rows" -v a="${t[$x,$rows]}" -v b="${t[bare-$x,$rows]}" \
      'BEGIN { printf "%s / bare-%s @%d: %.2f\n", x, x, r, (b > 0 ? a / b : 0) }'
  done
done
