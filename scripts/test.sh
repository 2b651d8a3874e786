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
# The suites run in a network namespace of their own with only loopback up
# (unshare -n: root, or a kernel that lets users make namespaces), so a test
# that slips past 127.0.0.1 fails at once instead of reaching out. Where no
# namespace can be made the log says so and the suites run as they are.
isolated() {
  if command -v unshare >/dev/null && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
    echo "test.sh: the suites run without a network: only loopback is up"
    unshare -n sh -c 'ip link set lo up && exec "$@"' isolated "$@"
  else
    echo "test.sh: cannot make a network namespace here (unshare -n needs root or user" \
         "namespaces); the suites run on the machine's network"
    "$@"
  fi
}
# The budget counts from here, so the package installs count too.
begin=$(date +%s)
./scripts/install-deps.sh
# Every C++ file in the repository matches .clang-format.
./scripts/check-format.sh
# Headless everywhere: no window, no sound card needed.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The whole run is meant to stay within a budget (18 minutes, under CI's 20). The
# sanitizer half takes about 1.4 times the first half on the same machine; on
# a machine too slow for both, it is skipped with a line that says so.
budget=${CURBSIDE_TEST_BUDGET_SECONDS:-1080}
first=0
for preset in "${presets[@]}"; do
  start=$(date +%s)
  if [ "$preset" = asan ] && [ "$first" -gt 0 ] &&
     [ $(( start - begin + first * 14 / 10 )) -gt "$budget" ]; then
    echo "test.sh: SKIPPED the asan preset: the ci preset took ${first} s, so both would pass" \
         "the ${budget} s budget (CURBSIDE_TEST_BUDGET_SECONDS); run ./scripts/test.sh --asan"
    continue
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  isolated ctest --preset "$preset"
  took=$(( $(date +%s) - start ))
  [ "$preset" = ci ] && first=$took
  echo "test.sh: preset $preset built and tested in ${took} s"
done
echo "test.sh: done in $(( $(date +%s) - begin )) s"
