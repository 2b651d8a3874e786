#!/usr/bin/env bash
# Counts the compile steps that touching each given header causes in a built
# Ninja build folder, against all the objects the build has:
#   tools/count_rebuilds.sh build/ci src/platform/engine/Engine.h
# The build must be up to date first (it is brought up to date here).
set -euo pipefail
build=$1; shift
ninja -C "$build" > /dev/null
total=$(ninja -C "$build" -t targets all | grep -cE '\.(cpp|c)\.o:')
for header in "$@"; do
  sleep 1
  touch "$header"
  steps=$(ninja -C "$build" | grep -c 'Building C') || true
  echo "$header: $steps of $total objects"
done
