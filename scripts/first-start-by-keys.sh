#!/bin/bash
# A new player's first game by the keyboard alone: an empty store, the sample
# web server on loopback (so the first start's dialogs come up), Enter for
# the intro, every dialog and the menus into level 1, then the arrow keys
# to its finish, in a real window on a private Xvfb screen (see
# tools/drive_by_keys.py --from-first-start).
#   scripts/first-start-by-keys.sh OUTDIR [BUILD_DIR]   (BUILD_DIR: build/ci)
# Needs xvfb and python3-xlib, and the sample server built (the ci preset
# builds it). Real-time: a maintainer's check, not part of the test command.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/first-start-by-keys.sh OUTDIR [BUILD_DIR]" >&2
  exit 2
fi
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build/ci}
command -v Xvfb >/dev/null || { echo "no Xvfb: apt-get install xvfb" >&2; exit 1; }
py=python3
if ! "$py" -c "import Xlib" 2>/dev/null; then py=/usr/bin/python3; fi
"$py" -c "import Xlib" 2>/dev/null || { echo "no python3-xlib: apt-get install python3-xlib" >&2; exit 1; }
"$py" "$here/tools/drive_by_keys.py" --from-first-start --out "$out" \
  --binary "$build/app/curbside" --server "$build/tools/sampleserver/curbside-sample-server"
