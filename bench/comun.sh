# Shared by the bench scripts that measure one firm at two sizes: the sizes,
# the offscreen platform, and each size's firm made once under "$dir"
# (the sourcing script sets $bench, the benchmark program, and $dir).
small="${SMALL:-1000}"
large="${LARGE:-1000000}"
export QT_QPA_PLATFORM=offscreen
for rows in "$small" "$large"; do
  if [ ! -f "$dir/$rows/1.mdb" ]; then
    echo "preparing $rows rows..." >&2
    "$bench" "$dir/$rows" prepare "$rows"
  fi
done
