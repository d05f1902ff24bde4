#!/bin/sh
# Checks the DLL's file format (pei-i386: 32-bit, pei-x86-64: x64), its
# export table against the committed list ("ordinal name" lines) and that
# it imports only the DLLs of the committed system list.
# Usage: check_dll.sh OBJDUMP DLL EXPORTS-LIST IMPORTS-LIST FORMAT
set -eu
objdump=$1 dll=$2 exports=$3 imports=$4 format=$5
dump=$("$objdump" -p "$dll")

actual_format=$(echo "$dump" | sed -n 's/.*file format \(.*\)$/\1/p' | head -n 1)
if [ "$actual_format" != "$format" ]; then
  echo "$dll is $actual_format, not $format"; exit 1
fi
echo "format: $actual_format"

# Named exports: "[index] name" under the name table, ordinal = base + index.
base=$(echo "$dump" | awk '/^Ordinal Base/ {print $3; exit}')
actual=$(echo "$dump" | awk -v base="$base" '
  /^\[Ordinal\/Name Pointer\] Table/ {t = 1; next}
  t && /^[ \t]*$/ {t = 0}
  t { gsub(/[\[\]]/, " "); print $1 + base, $2 }')
# Every address-table entry must be one of them (no ordinal-only exports).
slots=$(echo "$dump" | awk '/Export Address Table -- Ordinal Base/ {t = 1; next}
  t && /^[ \t]*$/ {if (n) t = 0; next}
  t && /Export RVA/ {n++} END {print n + 0}')
if [ "$actual" != "$(cat "$exports")" ] || [ "$slots" != "$(wc -l < "$exports")" ]; then
  echo "exports of $dll differ from $exports:"; echo "$actual"
  echo "($slots address-table entries)"; exit 1
fi
echo "exports: $(echo $actual)"

bad=0
for name in $(echo "$dump" | awk '/DLL Name:/ {print $3}'); do
  if ! grep -qix "$name" "$imports"; then
    echo "imports a non-system DLL: $name"; bad=1
  fi
done
[ $bad -eq 0 ] || exit 1
echo "imports: $(echo "$dump" | awk '/DLL Name:/ {print $3}' | tr '\n' ' ')"
