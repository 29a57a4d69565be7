#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what Debian requires of
# it: the program in /usr/games for a "games" package, a manual page, the copyright
# file, the changelog, an extended description, and a lintian run without errors (when
# lintian is installed; everything else is checked with dpkg-deb alone).
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "$*"
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb" >"$scratch/cpack.txt" 2>&1 ||
  { cat "$scratch/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$scratch"/deb/*.deb)

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/games/zubbos3 ./usr/share/man/man6/zubbos3.6.gz \
            ./usr/share/doc/zubbos3/copyright ./usr/share/doc/zubbos3/changelog.gz \
            ./usr/share/zubbos3/main.pak ./usr/share/applications/zubbos3.desktop; do
  grep -qx -- "$file" <<<"$contents" || fail "not in the package: $file"
done
if grep -q '^\./usr/bin/' <<<"$contents"; then
  fail "a games package keeps its program in /usr/games"
fi

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "no extended description: $description"

mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
grep -qx 'Exec=/usr/games/zubbos3' "$scratch/root/usr/share/applications/zubbos3.desktop" ||
  fail "the menu entry does not start /usr/games/zubbos3"
# The manual page documents every option the program lists.
options=$(HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
          "$build/game/zubbos3" --help 2>&1 | grep -oE '^  -{1,2}[a-z-]+' | tr -d ' ')
page=$(zcat "$scratch/root/usr/share/man/man6/zubbos3.6.gz" | sed 's/\\-/-/g')
for option in $options; do
  grep -qE "^\.B[IR]? $option( |=|$)" <<<"$page" || fail "the manual page lacks $option"
done
# The program is stripped; its symbols come along in the debug file named by its build id.
if readelf -S "$scratch/root/usr/games/zubbos3" | grep -q '\.symtab\|\.debug_'; then
  fail "the packaged program is not stripped"
fi
id=$(readelf -n "$scratch/root/usr/games/zubbos3" | sed -n 's/.*Build ID: //p')
[ -s "$scratch/root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
  fail "no debug file for build id $id"
gzip -t "$scratch/root/usr/share/doc/zubbos3/changelog.gz"
zcat "$scratch/root/usr/share/doc/zubbos3/changelog.gz" | head -1 | grep -q '^zubbos3 (1\.0) ' ||
  fail "the changelog does not start with this version"

if command -v lintian >/dev/null; then
  # Errors fail; the manual page's absence is a warning that must not come back either.
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
  if grep -E '^E: |binary-without-manpage' "$scratch/lintian.txt"; then
    fail "lintian finds the package wanting"
  fi
  echo "lintian: $(grep -c '^[EW]: ' "$scratch/lintian.txt" || true) errors and warnings"
  cat "$scratch/lintian.txt"
else
  echo "lintian is not installed: its own checks were skipped"
fi
echo "the package is complete: $(basename "$deb")"
