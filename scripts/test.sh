#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings as errors and
# runs every test. With --asan, the AddressSanitizer + UBSan preset instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=ci
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
./scripts/install-deps.sh
# Every C++ file in the repository matches .clang-format.
./scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Headless everywhere: no window, no sound card needed.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset "$preset"
