#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing Curbside
# need. Idempotent: packages already present are skipped, so a second run
# touches nothing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3 clang-format
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libepoxy-dev libbullet-dev libsqlite3-dev libpugixml-dev
  libcurl4-openssl-dev libstb-dev libglm-dev
  libcli11-dev nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0 groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
