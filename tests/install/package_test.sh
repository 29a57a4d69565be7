#!/usr/bin/env bash
# Builds a Debian package from the build folder and checks what Debian requires of it:
# the game's (package_test.sh BUILD) with its program in /usr/games for a "games" package,
# a manual page, the copyright file, the changelog, an extended description and the
# program's symbols and line tables in its debug file; libzubbos-dev (package_test.sh
# BUILD dev) with the framework's architecture's files in the multiarch folder and the same
# copyright file and changelog. Each must pass lintian without errors or warnings (when
# lintian is installed; everything else is checked with dpkg-deb alone).
set -euo pipefail
build=$1
which=${2:-game}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "$*"
  exit 1
}

cpackOptions=()
[ "$which" = dev ] && cpackOptions=(-D ZUBBOS_DEV_PACKAGE=ON)
cpack --config "$build/CPackConfig.cmake" -G DEB "${cpackOptions[@]}" -B "$scratch/deb" \
  >"$scratch/cpack.txt" 2>&1 || { cat "$scratch/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$scratch"/deb/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
has() {
  for file in "$@"; do
    grep -qx -- "$file" <<<"$contents" || fail "not in the package: $file"
  done
}
mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"

lintian_check() {
  command -v lintian >/dev/null || { echo "lintian is not installed: its own checks were skipped"; return; }
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
  if grep -E '^[EW]: ' "$scratch/lintian.txt"; then
    fail "lintian finds the package wanting"
  fi
  echo "lintian: no errors or warnings"
}

if [ "$which" = dev ]; then
  arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  has ./usr/share/doc/libzubbos-dev/copyright ./usr/share/doc/libzubbos-dev/changelog.gz \
      ./usr/include/zubbos/framework/app/ZurerEzaBase.h \
      "./usr/lib/$arch/libzubbos_framework.a" "./usr/lib/$arch/cmake/Zubbos/ZubbosConfig.cmake" \
      "./usr/lib/$arch/pkgconfig/zubbos-framework.pc"
  if grep -E '^\./usr/(games|share/zubbos3)/' <<<"$contents"; then
    fail "libzubbos-dev carries the game"
  fi
  [ "$(dpkg-deb -f "$deb" Section)" = libdevel ] || fail "section: $(dpkg-deb -f "$deb" Section)"
  cmp "$scratch/root/usr/share/doc/libzubbos-dev/copyright" "$(dirname "$0")/../../cmake/package/copyright" ||
    fail "libzubbos-dev's copyright file is not the game's terms"
  zcat "$scratch/root/usr/share/doc/libzubbos-dev/changelog.gz" | head -1 | grep -q '^zubbos3 (1\.0) ' ||
    fail "the changelog does not start with this version"
  # The pkg-config file finds the installed libraries from its multiarch folder.
  PKG_CONFIG_PATH="$scratch/root/usr/lib/$arch/pkgconfig" \
    pkg-config --variable=libdir zubbos-framework >"$scratch/libdir.txt"
  [ -f "$(cat "$scratch/libdir.txt")/libzubbos_framework.a" ] ||
    fail "pkg-config's libdir holds no library: $(cat "$scratch/libdir.txt")"
  lintian_check
  echo "the package is complete: $(basename "$deb")"
  exit 0
fi

has ./usr/games/zubbos3 ./usr/share/man/man6/zubbos3.6.gz \
    ./usr/share/doc/zubbos3/copyright ./usr/share/doc/zubbos3/changelog.gz \
    ./usr/share/zubbos3/main.pak ./usr/share/applications/zubbos3.desktop
if grep -q '^\./usr/bin/' <<<"$contents"; then
  fail "a games package keeps its program in /usr/games"
fi

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "no extended description: $description"

grep -qx 'Exec=/usr/games/zubbos3' "$scratch/root/usr/share/applications/zubbos3.desktop" ||
  fail "the menu entry does not start /usr/games/zubbos3"
# The manual page documents every option the program lists.
options=$(HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
          "$build/game/zubbos3" --help 2>&1 | grep -oE '^  -{1,2}[a-z-]+' | tr -d ' ')
page=$(zcat "$scratch/root/usr/share/man/man6/zubbos3.6.gz" | sed 's/\\-/-/g')
for option in $options; do
  grep -qE "^\.B[IR]? $option( |=|$)" <<<"$page" || fail "the manual page lacks $option"
done
# The program is stripped; its symbols and line tables come along in the debug file named
# by its build id.
if readelf -S "$scratch/root/usr/games/zubbos3" | grep -q '\.symtab\|\.debug_'; then
  fail "the packaged program is not stripped"
fi
id=$(readelf -n "$scratch/root/usr/games/zubbos3" | sed -n 's/.*Build ID: //p')
debugFile=$scratch/root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
[ -s "$debugFile" ] || fail "no debug file for build id $id"
readelf -S "$debugFile" 2>/dev/null | grep -q '\.debug_line' || fail "the debug file has no line tables"
gzip -t "$scratch/root/usr/share/doc/zubbos3/changelog.gz"
zcat "$scratch/root/usr/share/doc/zubbos3/changelog.gz" | head -1 | grep -q '^zubbos3 (1\.0) ' ||
  fail "the changelog does not start with this version"

lintian_check
echo "the package is complete: $(basename "$deb")"
