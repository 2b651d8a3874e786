#!/usr/bin/env bash
# Records the game events of the ten levels, a 300 s endless run and the full
# menu autoplay (each on an empty store, headless, offline) into OUT_DIR, one
# file per run, so that two builds can be compared line for line:
#   tools/record_events.sh build/ci/app/curbside /tmp/before
#   tools/record_events.sh build/ci/app/curbside /tmp/after
#   diff -r /tmp/before /tmp/after
# The runs go in parallel; each has a store of its own.
set -euo pipefail
game=$(realpath "$1")
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local name=$1; shift
  mkdir -p "$work/$name"
  # A closed loopback port: nothing leaves the machine.
  "$game" --headless --events --web-base http://127.0.0.1:9 --prefs "$work/$name/prefs.db" "$@" \
    > "$out/$name.events" 2> "$work/$name/log" || echo "$name: exit $?" >> "$out/$name.events"
}
for level in $(seq 1 10); do
  run "level$level" --level "$level" --autoplay &
done
run endless --mode endless --autoplay --seconds 300 &
run menus --autoplay --seconds 3600 &
wait
ls "$out"
