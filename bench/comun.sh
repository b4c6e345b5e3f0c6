# Sourced by the run scripts: with `bench` (the measure program) and `dir`
# set, makes the firms of $SMALL_ROWS and $LARGE_ROWS rows under $dir once.
set -euo pipefail
small="${SMALL_ROWS:-1000}"
large="${LARGE_ROWS:-1000000}"
export QT_QPA_PLATFORM=offscreen
for rows in "$small" "$large"; do
  if [ ! -f "$dir/$rows/1.mdb" ]; then
    echo "preparing $rows rows..." >&2
    "$bench" "$dir/$rows" prepare "$rows"
  fi
done
