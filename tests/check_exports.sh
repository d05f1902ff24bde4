#!/bin/sh
# Compares the dynamic symbols the module defines with the committed list,
# and fails on any unique symbol (it would keep the module loaded).
set -eu
module=$1 expected=$2
actual=$(nm -D --defined-only "$module" | awk '{print $3}' | sort)
if [ "$actual" != "$(sort "$expected")" ]; then
  echo "exported symbols differ from $expected:"; echo "$actual"; exit 1
fi
if readelf -W --dyn-syms "$module" | grep -q UNIQUE; then
  echo "the module has STB_GNU_UNIQUE symbols:"
  readelf -W --dyn-syms "$module" | grep UNIQUE; exit 1
fi
echo "exports: $(echo $actual)"
