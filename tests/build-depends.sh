#!/bin/sh
# Fails when the package's Build-Depends and scripts/setup disagree: the build packages (those not
# marked <!nocheck>) must be scripts/setup's BUILD_PACKAGES but build-essential, which every Debian
# build has; each <!nocheck> one, needed only by the package's tests, must be among the packages
# that scripts/setup --package installs besides.
# Usage: build-depends.sh CONTROL SETUP
control=$1
setup=$2
[ -r "$control" ] && [ -r "$setup" ] || { echo "build-depends: cannot read $control or $setup"; exit 1; }

# The words of a variable's quoted value in scripts/setup, one a line, sorted.
setup_list() {
  sed -n "/^$1=\"/,/\"/p" "$setup" | sed "s/^$1=//" | tr -d '"' | tr ' ' '\n' | grep . | sort -u
}
# The names of Build-Depends, one a line, "!" after those marked <!nocheck>; versions dropped.
build_depends() {
  sed -n '/^Build-Depends:/,/^[^ #]/p' "$control" | grep -v '^#' | sed 's/^Build-Depends://' |
    tr ',' '\n' | sed -n 's/^ *\([a-z0-9.+-]*\)[^<]*\(<!nocheck>\)\{0,1\}.*$/\1\2/p' | grep . |
    sed 's/<!nocheck>/!/' | sort -u
}

depends=$(build_depends)
[ -n "$depends" ] || { echo "build-depends: no Build-Depends found in $control"; exit 1; }
status=0
built=$(printf '%s\n' "$depends" | grep -v -e '!$' -e '^debhelper-compat$')
wanted=$(setup_list BUILD_PACKAGES | grep -v '^build-essential$')
if [ "$built" != "$wanted" ]; then
  echo "build-depends: Build-Depends and scripts/setup's BUILD_PACKAGES differ:"
  echo "  Build-Depends:  " $built
  echo "  BUILD_PACKAGES: " $wanted
  status=1
fi
installed=$(setup_list RUN_PACKAGES; setup_list PACKAGE_PACKAGES)
for name in $(printf '%s\n' "$depends" | sed -n 's/!$//p'); do
  printf '%s\n' "$installed" | grep -qx -e "$name" ||
    { echo "build-depends: $name (for the package's tests) is not installed by scripts/setup --package"; status=1; }
done
exit $status
