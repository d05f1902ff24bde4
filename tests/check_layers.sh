#!/bin/sh
# Checks that the module's folders depend on one another in one direction:
# each folder includes (with "...") only itself and the folders below it.
#   platform/   the operating system's services; the bottom
#   markup/     the document engine: platform/
#   host/       the module frame (entry, tables, exports): platform/
#   component/  the component objects: host/, markup/, platform/
# "zarvo/" (the public header) is open to every folder.
# Usage: check_layers.sh SOURCE-DIR
set -eu
cd "$1"
bad=0
check() {
  layer=$1; shift
  allowed=" $layer zarvo $* "
  for file in $(find "$layer" -name '*.h' -o -name '*.cpp' | sort); do
    for target in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' "$file"); do
      case "$allowed" in
        *" $target "*) ;;
        *) echo "$file includes $target/: $layer/ may include only$allowed"
           bad=1 ;;
      esac
    done
  done
}
check platform
check markup platform
check host platform
check component host markup platform
[ $bad -eq 0 ] || exit 1
echo "layers: no include runs upward"
