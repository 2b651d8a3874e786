#!/usr/bin/env bash
# Installs what is missing, builds the release preset and plays: in a window
# when a display exists, otherwise a headless run that prints its events and
# summary. Extra arguments go to the game, e.g. ./scripts/play.sh --level 3
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target curbside
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/curbside "$@"
else
  echo "play: no display found; the built-in driver plays level 1 headless" >&2
  exec ./build/release/app/curbside --headless --level 1 --autoplay --events "$@"
fi
