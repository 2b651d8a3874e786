#!/usr/bin/env bash
# Builds the Debian package of the game, curbside_VERSION_ARCH.deb, in
# build/deb/, and checks it with lintian (its output is printed; errors fail).
# The build uses Debian's games layout: /usr/games/curbside, its data in
# /usr/share/games/curbside/, the fonts as links to fonts-dejavu-core's files,
# the desktop entry, icons, metadata and manual page where desktops look.
# The package's library dependencies come from dpkg-shlibdeps.
#   usage: packaging/build-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# What packaging needs beyond building: dpkg-shlibdeps reads the binary's
# type with file(1); lintian checks the result.
need=()
for p in file dpkg-dev lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi
build=build/deb
# Debian's hardening flags (stack protector, fortified functions, read-only
# relocations bound at start), as a distribution's own build would use.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
  -DCURBSIDE_SYSTEM_FONTS=ON -DCURBSIDE_BUILD_TESTS=OFF -DCURBSIDE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${CURBSIDE_BUILD_JOBS:-$(nproc)}"
rm -f "$build"/curbside_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/curbside_*.deb)
echo "build-deb: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
echo "build-deb: lintian says:"
lintian --fail-on error "$deb" && echo "build-deb: lintian found no errors"
