#!/usr/bin/env bash
# Installs a built package into a fresh Debian 12 root and plays it there:
# apt installs the .deb with what it depends on, then the installed game
# prints its version, shows its manual page and drives level 1 headless
# (offline: its remote documents point at a closed loopback port). Makes the
# root with debootstrap when ROOT does not exist yet. Needs root (chroot).
#   usage: sudo packaging/try-deb.sh build/deb/curbside_0.1.0_amd64.deb [ROOT]
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/var/tmp/curbside-deb-root}
if [ ! -d "$root" ]; then
  command -v debootstrap >/dev/null || apt-get install -y debootstrap
  debootstrap --variant=minbase bookworm "$root"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mount --bind /proc "$root/proc"
trap 'umount "$root/proc"' EXIT
run() { echo "+ $*"; chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
  HOME=/root LANG=C.UTF-8 TERM=dumb sh -c "$*"; }
run apt-get update -qq
run "DEBIAN_FRONTEND=noninteractive apt-get install -y -q man-db"
run "DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$(basename "$deb")"
run curbside --version
run "man 6 curbside | head -n 12"
run "ls -l /usr/share/applications/curbside.desktop /usr/share/icons/hicolor/*/apps/curbside.* \
  /usr/share/metainfo/*.xml /usr/share/games/curbside/fonts/"
run "cd /tmp && SDL_AUDIODRIVER=dummy curbside --headless --level 1 --autoplay \
  --web-base http://127.0.0.1:9 --log-level warning | tail -n 1"
