#!/usr/bin/env bash
# build_package.sh SOURCE OUT: the Debian source package and the game's .deb,
# made by dpkg-buildpackage (unsigned) from a copy of the tree SOURCE.
#
# dpkg-buildpackage writes its results beside the tree it builds, so the tree
# is copied into OUT/package-source/skorvane-<version> first (the files git
# knows and the new ones it does not ignore; outside git, all but the build
# folders) and built there: SOURCE is neither written nor cleaned. Then OUT
# holds the .dsc, the source tarball, the .buildinfo, the .changes and one
# .deb, the game's; the debug symbols' package goes to OUT/debug. The .deb's
# path is the last line printed.
#
# SKORVANE_MAINTAINER ("Name <address>"), when set, names the maintainer in the
# copy's debian/control and in its changelog's top entry in place of the one
# committed. SKORVANE_PACKAGE_JOBS caps the build's parallel jobs (default:
# every processor).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: build_package.sh SOURCE OUT" >&2
  exit 2
fi
if [ -n "${SKORVANE_MAINTAINER:-}" ]; then
  case "$SKORVANE_MAINTAINER" in
    *$'\n'* | *'  '*) echo "build_package.sh: SKORVANE_MAINTAINER is one line, \"Name <address>\"" >&2; exit 2 ;;
    ?*' <'?*'@'?*'>') ;;
    *) echo "build_package.sh: SKORVANE_MAINTAINER is \"Name <address>\", not '$SKORVANE_MAINTAINER'" >&2; exit 2 ;;
  esac
fi
src=$(cd "$1" && pwd -P)
mkdir -p "$2"
out=$(cd "$2" && pwd -P)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
scratch=$out/package-source
tree=$scratch/skorvane-$version
rm -rf "$scratch"
mkdir -p "$tree"

if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null || true)" = "$src" ]; then
  # Files deleted from the work tree but still in the index are left out.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do
      if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
    done) | tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$src" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
    tar -C "$tree" -xf -
fi

if [ -n "${SKORVANE_MAINTAINER:-}" ]; then
  perl -pi -e 's/^Maintainer: .*/Maintainer: $ENV{SKORVANE_MAINTAINER}/' "$tree/debian/control"
  perl -pi -e 'if (!$done && s/^ -- .*?>  / -- $ENV{SKORVANE_MAINTAINER}  /) { $done = 1 }' \
    "$tree/debian/changelog"
fi

rm -f "$out"/skorvane_* "$out"/debug/skorvane-dbgsym_*
jobs=${SKORVANE_PACKAGE_JOBS:-$(nproc)}
(cd "$tree" && dpkg-buildpackage -us -uc "-J$jobs") >&2

shopt -s nullglob
debug=("$scratch"/skorvane-dbgsym_*)
if [ ${#debug[@]} -gt 0 ]; then
  mkdir -p "$out/debug"
  mv "${debug[@]}" "$out/debug/"
fi
mv "$scratch"/skorvane_* "$out/"
rm -rf "$scratch"
arch=$(dpkg --print-architecture)
deb=$out/skorvane_${version}_${arch}.deb
[ -f "$deb" ] || { echo "build_package.sh: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
