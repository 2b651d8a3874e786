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
         share/curbside/sounds/menu_music.wav share/curbside/fonts/DejaVuSans.ttf \
         share/curbside/fonts/DejaVuSans-Bold.ttf share/curbside/fonts/LICENSE.DejaVu \
         share/curbside/icons/curbside.png share/applications/curbside.desktop \
         share/icons/hicolor/64x64/apps/curbside.png share/icons/hicolor/128x128/apps/curbside.png \
         share/icons/hicolor/256x256/apps/curbside.png \
         share/icons/hicolor/scalable/apps/curbside.svg \
         share/metainfo/org.curbside.Curbside.metainfo.xml share/man/man6/curbside.6.gz \
         share/doc/curbside/copyright; do
  [ -e "$prefix/$f" ] || { echo "check_install: $f was not installed"; exit 1; }
done
# The sample server's documents are not the game's.
if [ -e "$prefix/share/curbside/web" ]; then
  echo "check_install: the sample server's web folder was installed with the game"
  exit 1
fi
if grep -q --fixed-strings "$source/assets" "$prefix/bin/curbside"; then
  echo "check_install: the binary holds the source folder's path $source/assets"
  exit 1
fi
mkdir "$work/empty"
cd "$work/empty"
summary=$(env -u CURBSIDE_DATA_DIR -u CURBSIDE_ASSETS SDL_AUDIODRIVER=dummy \
  "$prefix/bin/curbside" --headless --level 1 --autoplay --prefs "$work/prefs.db" \
  --web-base http://127.0.0.1:9 2>"$work/log" \
  | tail -n 1)
echo "$summary"
case "$summary" in
  *'"outcome":"complete"'*'"exit_code":0'*) ;;
  *) echo "check_install: level 1 was not completed"; cat "$work/log"; exit 1 ;;
esac
# CURBSIDE_DATA_DIR points the same binary elsewhere.
if CURBSIDE_DATA_DIR="$work/empty" "$prefix/bin/curbside" --headless --level 1 --frames 2 \
     --web-base http://127.0.0.1:9 \
     --prefs "$work/prefs.db" >/dev/null 2>&1; then
  echo "check_install: CURBSIDE_DATA_DIR to an empty folder still found data"
  exit 1
fi
echo "check_install: installed and played from $prefix"
