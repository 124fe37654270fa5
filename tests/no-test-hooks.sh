#!/bin/sh
# Fails when a program the user runs carries a test hook: a defined symbol whose name has a part
# beginning with "Test" and a capital (TestPlatformInit, PrnTestDivertPrinting...). The hooks live
# in libraries only tests link. Usage: no-test-hooks.sh PROGRAM...
status=0
for program in "$@"; do
  symbols=$(nm -C --defined-only "$program") || { echo "no-test-hooks: cannot read $program"; exit 1; }
  [ -n "$symbols" ] || { echo "no-test-hooks: $program has no symbols to check"; exit 1; }
  hooks=$(printf '%s\n' "$symbols" | grep -E 'Test[A-Z]')
  if [ -n "$hooks" ]; then
    echo "no-test-hooks: $program carries test hooks:"
    printf '%s\n' "$hooks"
    status=1
  fi
done
exit $status
