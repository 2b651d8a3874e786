#!/usr/bin/env bash
# Installs what is missing, then builds every target with warnings as errors
# and runs every test (the ci preset, a release build), then builds and runs
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer with
# clang (the asan preset), which also replays and briefly runs every fuzz
# target. --ci runs the first half only, --asan the second half only.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=(ci asan)
case "${1:-}" in
  --ci) presets=(ci) ;;
  --asan) presets=(asan) ;;
  "") ;;
  *) echo "usage: $0 [--ci|--asan]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh
# Every C++ file in the repository matches .clang-format.
./scripts/check-format.sh
# Headless everywhere: no window, no sound card needed.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for preset in "${presets[@]}"; do
  start=$(date +%s)
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  echo "test.sh: preset $preset built and tested in $(( $(date +%s) - start )) s"
done
