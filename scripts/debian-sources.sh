# Sourced by the scripts that build third-party libraries from Debian 12's own source
# packages. Expects: say (progress to stderr), sudo ("" or "sudo"), cacheRoot, pins (an array
# of SRC:BINARY, the binary package whose installed version pins the source's), and an
# associative array version. Fills version[SRC] with the version whose source it downloaded
# into $cacheRoot/sources/SRC_VERSION.

# deb-src entries made from the machine's own apt sources, when it has none.
enable_deb_src() {
  if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  say "enabling deb-src from the machine's apt sources"
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp" && echo >>"$tmp"
  done
  if [ -s "$tmp" ]; then
    $sudo install -m 0644 "$tmp" /etc/apt/sources.list.d/zubbos-deb-src.sources
  fi
  : >"$tmp"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >>"$tmp"
  done
  if [ -s "$tmp" ]; then
    $sudo install -m 0644 "$tmp" /etc/apt/sources.list.d/zubbos-deb-src.list
  fi
  rm -f "$tmp"
  $sudo apt-get update -qq
}

download_source() { # download_source SRC VERSION: true when the source is in $cacheRoot/sources
  local into=$cacheRoot/sources/$1_$2
  [ -f "$into/.complete" ] && return 0
  rm -rf "$into" && mkdir -p "$into"
  # A mirror may lack an upstream's detached signature (.asc): what counts is that every
  # other file the .dsc names is here with its checksum.
  (cd "$into" && apt-get source -qq --download-only "$1=$2" >/dev/null 2>&1) || true
  (cd "$into" && [ -f ./*.dsc ] &&
    sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)/\1  \2/p' ./*.dsc |
    grep -v '\.asc$' | sha256sum --quiet -c - >/dev/null 2>&1) || return 1
  touch "$into/.complete"
}

# The source of the installed version when the archive still has it, else the newest one
# the archive serves (a security update the machine has not installed yet, or an older
# one when a mirror lacks the newest: the same upstream release).
download_pinned_sources() {
  local pin src bin installed available v
  enable_deb_src
  for pin in "${pins[@]}"; do
    src=${pin%%:*} bin=${pin#*:}
    installed=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)
    available=$(apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -urV)
    for v in $installed $available; do
      if download_source "$src" "$v"; then
        version[$src]=$v
        break
      fi
    done
    [ -n "${version[$src]:-}" ] || { say "cannot download any source of $src"; exit 1; }
    [ "${version[$src]}" = "$installed" ] ||
      say "$src: building ${version[$src]} (installed: ${installed:-none}, whose source is not served)"
  done
}

# unpack_source SRC WORKDIR: unpacks the downloaded source into WORKDIR/unpacked (once) and
# prints that folder.
unpack_source() {
  local src=$1 dir=$2
  if [ ! -d "$dir/unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$cacheRoot/sources/${src}_${version[$src]}" &&
      dpkg-source --no-check -x ./*.dsc "$dir/unpacked" >&2) || return 1
  fi
  echo "$dir/unpacked"
}
