#!/usr/bin/env bash
# Every flag the game takes is documented for players and packagers: a row
# in README.md's flags table and an entry in the manual page. Run as a test
# (flag_docs), so a new flag cannot land undocumented.
#   usage: tools/check_flag_docs.sh CURBSIDE_BINARY SOURCE_DIR
set -euo pipefail
bin=$1
source=$2
flags=$("$bin" --help | grep -oE '^ +--[a-z][a-z0-9-]*' | tr -d ' ' | sort -u)
[ -n "$flags" ] || { echo "check_flag_docs: '$bin --help' listed no flags"; exit 1; }
# The manual page writes each dash as \- (a real minus sign in roff).
manual=$(sed 's/\\-/-/g' "$source/packaging/curbside.6")
missing=0
for flag in $flags; do
  [ "$flag" = --help ] && continue
  if ! grep -qE "^\| \`$flag( |\`)" "$source/README.md"; then
    echo "check_flag_docs: $flag has no row in README.md's flags table: add one"
    missing=1
  fi
  if ! grep -qE "^\.[A-Z]+ $flag( |$)" <<<"$manual"; then
    echo "check_flag_docs: $flag has no entry in packaging/curbside.6: add a .TP entry under OPTIONS"
    missing=1
  fi
done
# The manual page itself must be clean roff.
if warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$source/packaging/curbside.6" 2>&1) &&
   [ -n "$warnings" ]; then
  echo "check_flag_docs: packaging/curbside.6 has roff warnings:"
  echo "$warnings"
  missing=1
fi
[ "$missing" = 0 ] && echo "check_flag_docs: $(wc -w <<<"$flags") flags, each in README.md and the manual page"
exit "$missing"
