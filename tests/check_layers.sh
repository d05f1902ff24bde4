#!/bin/sh
# Checks that the module's folders depend on one another in one direction:
# each folder includes (with "...") only itself and the folders below it.
#   platform/   the operating system's services; the bottom
#   markup/     the document engine: platform/
#   host/       the module frame (entry, tables, exports): platform/
#   component/  the component objects: host/, markup/, platform/
# "zarvo/" (the public header) is open to every folder. Inside the engine
# the folders stack the same way:
#   markup/base/       helpers that know no markup (the name hash)
#   markup/positions/  named positions; knows nothing of the engine: base/
#   markup/core/       model, text view, scanner, parser: positions/, base/
#   markup/read/       navigation, readers, files: core/, positions/, base/
#   markup/edit/       splice, placement, removal: read/, core/,
#                      positions/, base/
# Usage: check_layers.sh SOURCE-DIR
set -eu
cd "$1"
bad=0
# check FOLDER PREFIX ALLOWED...: every include "PREFIX<x>/..." in FOLDER
# names FOLDER itself or one of ALLOWED.
check_in() {
  layer=$1 prefix=$2; shift 2
  allowed=" ${layer#"$prefix"} $* "
  for file in $(find "$layer" -name '*.h' -o -name '*.cpp' | sort); do
    for target in $(sed -n "s|^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$prefix\([^/\"]*\)/.*|\1|p" "$file"); do
      case "$allowed" in
        *" $target "*) ;;
        *) echo "$file includes $target/: $layer/ may include only$allowed"
           bad=1 ;;
      esac
    done
  done
}
check() { layer=$1; shift; check_in "$layer" "" zarvo "$@"; }
check platform
check markup platform
check host platform
check component host markup platform
check_in markup/base markup/
check_in markup/positions markup/ base
check_in markup/core markup/ positions base
check_in markup/read markup/ core positions base
check_in markup/edit markup/ read core positions base
[ $bad -eq 0 ] || exit 1
echo "layers: no include runs upward"
