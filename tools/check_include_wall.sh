#!/usr/bin/env bash
# Shows that the include wall holds: in a scratch copy of the sources, each
# forbidden include is planted in turn into one source file, and building
# that one object must fail. Prints one line per case with the message that
# stopped it; exits 1 if any planted include builds (or if the untouched
# objects do not).
#
# Usage: tools/check_include_wall.sh SCRATCH_DIR [CXX_COMPILER [C_COMPILER]]
# (the CTest entry include_wall runs it with the build's compiler).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
scratch="${1:?usage: $0 SCRATCH_DIR [CXX_COMPILER [C_COMPILER]]}"
cxx="${2:-c++}"
cc="${3:-}"
if [ -z "$cc" ]; then
  case "$cxx" in
    *clang++*) cc="${cxx/clang++/clang}" ;;
    *) cc=cc ;;
  esac
fi
tree="$scratch/tree"
build="$scratch/build"

# The tracked sources (and new files not yet added), as they are now.
rm -rf "$tree"
mkdir -p "$tree" "$build"
(cd "$here" && if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
   git ls-files -z --cached --others --exclude-standard
 else
   find . -path ./build -prune -o -path ./.git -prune -o -type f -print0
 fi | while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 cp --parents -t "$tree")

if ! cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
     -DCMAKE_BUILD_TYPE= -DCURBSIDE_BUILD_BENCH=OFF -DCURBSIDE_BUILD_FUZZ=OFF \
     -DCURBSIDE_BUILD_TESTS=ON -DCURBSIDE_INCLUDE_WALL=ON >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  echo "include wall check: the scratch copy does not configure"
  exit 1
fi

# The object of the smallest source file of a folder (relative to the tree).
declare -A object_of
pick() {  # pick KEY FOLDER NINJA_DIR_OF_TARGET
  local f
  f=$(cd "$tree" && ls -S "$2"/*.cpp | tail -1)
  object_of[$1]="$f|$3/${f#*/}.o"
}
pick core src/core src/CMakeFiles/curbside_core.dir
pick gameplay src/gameplay src/CMakeFiles/curbside_gameplay.dir
pick hud src/hud src/CMakeFiles/curbside_hud.dir
pick physics src/platform/physics src/CMakeFiles/curbside_platform_physics.dir
# A test of the engine that uses no game code.
platform_test=tests/platform/EventTest.cpp
object_of[tests_platform]="$platform_test|tests/CMakeFiles/tests_platform.dir/${platform_test#tests/}.o"

objects=()
for key in core gameplay hud physics tests_platform; do objects+=("${object_of[$key]#*|}"); done
if ! cmake --build "$build" -j2 --target "${objects[@]}" >"$scratch/unplanted.log" 2>&1; then
  cat "$scratch/unplanted.log"
  echo "include wall check: the objects do not build before anything is planted"
  exit 1
fi
echo "unplanted: ${#objects[@]} objects build (${objects[*]##*/})"

failures=0
plant() {  # plant KEY DESCRIPTION TEXT
  local key="$1" what="$2" text="$3"
  local file="${object_of[$key]%%|*}" obj="${object_of[$key]#*|}"
  cp "$tree/$file" "$scratch/saved.cpp"
  printf '\n%s\n' "$text" >>"$tree/$file"
  local log="$scratch/case.log" said
  if cmake --build "$build" --target "$obj" >"$log" 2>&1; then
    echo "BUILT    $what in $file: the wall let it through"
    failures=$((failures + 1))
  else
    said=$(grep -m1 -E 'include wall:|error:' "$log" | sed "s#$tree/##g" || true)
    echo "refused  $what in $file: ${said:-$(tail -1 "$log")}"
  fi
  cp "$scratch/saved.cpp" "$tree/$file"
}

plant core "SQLite's header and a call into it" \
  $'#include <sqlite3.h>\nint curbside_planted() { return sqlite3_libversion_number(); }'
plant gameplay "Bullet's header" '#include <bullet/btBulletDynamicsCommon.h>'
plant hud "SDL's header" '#include <SDL2/SDL.h>'
plant core "an undeclared module's header through <>" '#include <gameplay/GameManager.h>'
plant core "an undeclared module's header through \"\"" '#include "gameplay/GameManager.h"'
plant core "an undeclared module's header through \"../\"" '#include "../gameplay/GameManager.h"'
plant physics "an undeclared engine module's header through <>" \
  '#include <platform/render/Screenshot.h>'
plant physics "an undeclared engine module's header through \"\"" \
  '#include "platform/render/Screenshot.h"'
plant physics "an undeclared engine module's header through \"../\"" \
  '#include "../render/Screenshot.h"'
plant hud "a header of a module reached only through a declared one" \
  '#include "platform/mesh/MeshData.h"'
plant core "a header of no declared library" '#include <X11/X.h>'
plant tests_platform "game code in an engine test through \"\"" '#include "scenes/CarBuilder.h"'
plant tests_platform "game code in an engine test through \"../\"" \
  '#include "../../src/scenes/CarBuilder.h"'
plant tests_platform "a library the test area does not declare" '#include <nlohmann/json.hpp>'

if [ "$failures" -gt 0 ]; then
  echo "include wall check: $failures planted include(s) built"
  exit 1
fi
echo "include wall check: every planted include was refused"
