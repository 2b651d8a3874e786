#!/usr/bin/env bash
# Installs a build to a fresh prefix and plays level 1 with the installed
# game from an empty folder: the game must find its data beside itself (no
# source tree path in the binary), and the desktop entry and icon must be
# there.   usage: tools/check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/curbside share/curbside/levels/level01.txt share/curbside/cars/roster.txt share/curbside/missions/missions.txt \
         share/curbside/sounds/menu_music.wav share/applications/curbside.desktop \
         share/icons/hicolor/64x64/apps/curbside.png; do
  [ -e "$prefix/$f" ] || { echo "check_install: $f was not installed"; exit 1; }
done
if grep -q --fixed-strings "$source/assets" "$prefix/bin/curbside"; then
  echo "check_install: the binary holds the source folder's path $source/assets"
  exit 1
fi
mkdir "$work/empty"
cd "$work/empty"
summary=$(env -u CURBSIDE_DATA_DIR -u CURBSIDE_ASSETS SDL_AUDIODRIVER=dummy \
  "$prefix/bin/curbside" --headless --level 1 --autoplay --prefs "$work/prefs.db" 2>"$work/log" \
  | tail -n 1)
echo "$summary"
case "$summary" in
  *'"outcome":"complete"'*'"exit_code":0'*) ;;
  *) echo "check_install: level 1 was not completed"; cat "$work/log"; exit 1 ;;
esac
# CURBSIDE_DATA_DIR points the same binary elsewhere.
if CURBSIDE_DATA_DIR="$work/empty" "$prefix/bin/curbside" --headless --level 1 --frames 2 \
     --prefs "$work/prefs.db" >/dev/null 2>&1; then
  echo "check_install: CURBSIDE_DATA_DIR to an empty folder still found data"
  exit 1
fi
echo "check_install: installed and played from $prefix"
