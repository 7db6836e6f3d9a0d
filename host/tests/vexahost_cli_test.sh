#!/usr/bin/env bash
# vexahost as a user runs it: output and exit codes.
set -u
host=$1
lib=$2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect() {  # expect STATUS DESCRIPTION -- command...
  local want=$1 what=$2
  shift 3
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; cat "$tmp/out" "$tmp/err"; fail=1
  fi
}

expect 0 "help" -- "$host" --help
grep -q "probe" "$tmp/out" || { echo "FAIL: help does not list probe"; fail=1; }

expect 0 "probe the test product" -- "$host" probe "$lib/VexaTestProduct.so"
grep -q "^class 0: IZunEffectClass" "$tmp/out" || { echo "FAIL: no class 0 line"; cat "$tmp/out"; fail=1; }
[ "$(grep -c '^class ' "$tmp/out")" = 2 ] || { echo "FAIL: expected 2 classes"; fail=1; }

expect 1 "old host" -- "$host" probe "$lib/VexaTestProduct.so" --host-version 7.0
[ ! -s "$tmp/out" ] || { echo "FAIL: classes printed for an old host"; fail=1; }
grep -q "no class" "$tmp/err" || { echo "FAIL: no message for an old host"; fail=1; }

expect 2 "missing file" -- "$host" probe "$tmp/nothing.so"
[ "$(wc -l <"$tmp/err")" = 1 ] || { echo "FAIL: missing file should give one line"; cat "$tmp/err"; fail=1; }
echo "not a library" >"$tmp/text.so"
expect 2 "non-ELF file" -- "$host" probe "$tmp/text.so"
grep -q "not a plug-in" "$tmp/err" || { echo "FAIL: non-ELF message"; cat "$tmp/err"; fail=1; }
expect 2 "library without the export" -- "$host" probe "$lib/libVexaPublicObjects.so"
grep -q "no VexaPluginFactoryFunction" "$tmp/err" || { echo "FAIL: no-export message"; cat "$tmp/err"; fail=1; }
expect 2 "bad version" -- "$host" probe "$lib/VexaTestProduct.so" --host-version seven
expect 2 "unknown command" -- "$host" frobnicate

# Exactly the two entry points are exported.
syms=$(nm -D --defined-only "$lib/VexaTestProduct.so" | awk '{print $3}' | grep -v '^_init$\|^_fini$' | sort | tr '\n' ' ')
[ "$syms" = "VexaPluginFactoryFunction VexaPluginUnloadFunction " ] || { echo "FAIL: exports: $syms"; fail=1; }

[ $fail = 0 ] && echo "vexahost cli: all passed"
exit $fail
