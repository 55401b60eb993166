#!/usr/bin/env bash
# build_package.sh SOURCE OUT: the Debian source package and the game's .deb,
# made by dpkg-buildpackage (unsigned) from a copy of the tree SOURCE.
#
# dpkg-buildpackage writes its results beside the tree it builds, so the tree
# is copied into OUT/package-source/skorvane-<version> first (the files git
# tracks, as they are in the work tree, less those deleted from it; outside
# git, all but the build folders) and built there: SOURCE is neither written
# nor cleaned. Then OUT holds the .dsc, the source tarball, the .buildinfo, the
# .changes and one .deb, the game's; the debug symbols' package goes to
# OUT/debug with a .changes of its own. Each .changes names exactly the files
# beside it. The .deb's path is the last line printed.
#
# debian/rules runs the core and widget tests during the build;
# DEB_BUILD_OPTIONS=nocheck (or DEB_BUILD_PROFILES=nocheck) in the environment
# builds without them.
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
  # What git tracks, never an untracked file; files deleted from the work tree
  # but still in the index are left out.
  (cd "$src" && git ls-files -z --cached |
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
arch=$(cd "$tree" && dpkg-architecture -qDEB_HOST_ARCH)

# The debug symbols go apart, each part with a .changes naming what is beside
# it: dpkg-genchanges again over debian/files (the binaries the build made)
# less the debug package for the game's, and over the debug package alone
# for its own.
shopt -s nullglob
debug=("$scratch"/skorvane-dbgsym_*.deb)
if [ ${#debug[@]} -gt 0 ]; then
  files=$tree/debian/files
  cp "$files" "$scratch/files.all"
  grep -v '^skorvane-dbgsym_' "$scratch/files.all" >"$files"
  (cd "$tree" && dpkg-genchanges --build=full -O"../skorvane_${version}_${arch}.changes") >&2
  grep '^skorvane-dbgsym_' "$scratch/files.all" >"$files"
  mkdir -p "$out/debug"
  mv "${debug[@]}" "$out/debug/"
  # Its warning that the game's package, in debian/control, is not in it is
  # left out of what it says.
  if ! (cd "$tree" && dpkg-genchanges --build=any -u"$out/debug" \
    -O"$out/debug/skorvane-dbgsym_${version}_${arch}.changes") 2>"$scratch/genchanges.err"; then
    cat "$scratch/genchanges.err" >&2
    exit 1
  fi
  grep -v "warning: package skorvane in control file but not in files list" \
    "$scratch/genchanges.err" >&2 || true
fi
mv "$scratch"/skorvane_* "$out/"
rm -rf "$scratch"
deb=$out/skorvane_${version}_${arch}.deb
[ -f "$deb" ] || { echo "build_package.sh: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
