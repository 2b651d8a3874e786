#!/bin/bash
# Drives level 5 into its bay with the arrow keys alone, in a real window on a
# private Xvfb screen (see tools/drive_by_keys.py), RUNS times in a row.
#   scripts/drive-by-keys.sh OUTDIR [BUILD_DIR] [RUNS]   (BUILD_DIR: build/ci, RUNS: 1)
# Needs the Debian packages xvfb and python3-xlib. Real-time and timing
# dependent: a maintainer's check, not part of the test command.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/drive-by-keys.sh OUTDIR [BUILD_DIR] [RUNS]" >&2
  exit 2
fi
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build/ci}
runs=${3:-1}
command -v Xvfb >/dev/null || { echo "no Xvfb: apt-get install xvfb" >&2; exit 1; }
# The python that has Xlib: the one on PATH, else Debian's own.
py=python3
if ! "$py" -c "import Xlib" 2>/dev/null; then py=/usr/bin/python3; fi
"$py" -c "import Xlib" 2>/dev/null || { echo "no python3-xlib: apt-get install python3-xlib" >&2; exit 1; }
ok=0
for i in $(seq 1 "$runs"); do
  if "$py" "$here/tools/drive_by_keys.py" --out "$out/run$i" --binary "$build/app/curbside"; then
    ok=$((ok + 1))
  fi
done
echo "$ok of $runs runs completed the level; logs and screenshots in $out"
[ "$ok" -eq "$runs" ]
