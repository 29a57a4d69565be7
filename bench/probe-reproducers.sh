#!/bin/bash
# The hostile-input probe's reproducers, run by hand (never part of the test command):
# generates each crafted file or planted trap into a temporary folder and runs the game's
# tools (and the game, for the lock and settings cases) on it under a 512 MB address-space
# limit and a 10 s timeout, printing per case whether it was refused or accepted, the peak
# resident memory and the time. Fails when any case exceeds 512 MB or 10 s, or crashes,
# or a trap did harm (a planted process killed, a file written through a link).
#   bench/probe-reproducers.sh [BUILD_DIR]     (default: build-rel)
# Use a build without sanitizers: AddressSanitizer reserves terabytes of address space,
# so no address-space limit can apply to it.
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBBOS_BUILD_TESTS=OFF
#   cmake --build build-rel --target zubbos3 zubbos-imgtool zubbos-fonttool zubbos-pak
set -u
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build-rel}")
limit_bytes=$((512 << 20))
limit_seconds=10
imgtool=$build/tools/imgtool/zubbos-imgtool
fonttool=$build/tools/fonttool/zubbos-fonttool
pak=$build/tools/pak/zubbos-pak
game=$build/game/zubbos3
for tool in "$imgtool" "$fonttool" "$pak" "$game"; do
    [ -x "$tool" ] || { echo "probe: missing $tool (see the build line in $0)" >&2; exit 2; }
done
if ldd "$imgtool" | grep -q libasan; then
    echo "probe: $build is a sanitizer build; an address-space limit cannot apply to it" >&2
    exit 2
fi
work=$(mktemp -d /tmp/zubbos-probe-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The crafted files.
cp "$root/Data/fonts/Foo24.txt" "$root/Data/fonts/Foo24.png" .
python3 - <<'PY'
import struct, zlib

def be(value, size):
    return value.to_bytes(size, "big")

def codestream(width, height, components, levels=5, filler=86):
    siz = be(0, 2) + b"".join(be(v, 4) for v in (width, height, 0, 0, width, height, 0, 0))
    siz += be(components, 2) + b"\x07\x01\x01" * components
    out = b"\xff\x4f\xff\x51" + be(len(siz) + 2, 2) + siz
    cod = b"\x00" + be(0x00000101, 4) + bytes([levels]) + b"\x04\x04\x00\x01"
    out += b"\xff\x52" + be(len(cod) + 2, 2) + cod
    out += b"\xff\x90" + be(10, 2) + be(0, 2) + be(100, 4) + be(1, 2) + b"\xff\x93"
    return out + b"\x80" * filler

open("components2000.j2k", "wb").write(codestream(4096, 4096, 2000, filler=900))
open("components16384.j2k", "wb").write(codestream(4096, 4096, 16384))
# A real, valid codestream of a black 4096 x 4096 grey picture: 151 bytes.
open("thin4096.j2k", "wb").write(bytes.fromhex(
    "ff4fff5100290000000010000000100000000000000000000000100000001000"
    "00000000000000000001070101ff52000c00000001000504040001ff5c001340"
    "40484850484850484850484850484850ff90000a0000000000450001ff93efe0"
    "15fc02bf8057f00a115054afff7fe989607f115054afff7fe989607f115054af"
    "ff7fe989607f115054afff7fe989607f8080808080ffd9"))

def chunk(kind, data):
    return be(len(data), 4) + kind + data + be(zlib.crc32(kind + data), 4)

# 1 x 16,777,216 RGBA with a little image data: 74 bytes.
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1 << 24, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\0" * 5)) + chunk(b"IEND", b"")
open("tall.png", "wb").write(png)

# Font descriptors: doubling defines copied over and over (3.3 KB), a megabyte of copies
# of one large define (just below the descriptor size limit), and the game's own font
# with values at the int32 limits added.
text = "Define a0 (1 1 1 1 1 1 1 1);\n"
for i in range(1, 12):
    text += "Define a%d (%s);\n" % (i, " ".join(["a%d" % (i - 1)] * 8))
while len(text) < 3300:
    text += "Define c%d a11;\n" % len(text)
open("bomb-3k.txt", "w").write(text)
text = "Define a (" + "1 " * 1000 + ");\nDefine b (" + "a " * 1000 + ");\n"
lines = []
size = len(text)
while size < 1_000_000:
    lines.append("Define c%d b;\n" % len(lines))
    size += len(lines[-1])
open("bomb-1m.txt", "w").write(text + "".join(lines))
font = open("Foo24.txt").read()
open("limits.txt", "w").write(font +
    "LayerSetSpacing Main 2147483647;\nLayerSetCharWidths Main ('a') (2147483647);\n"
    "LayerSetOffset Main (-2147483648 2147483647);\nLayerSetAscent Main 2147483647;\n")
PY

# Pak archives: a folder linked out of the extraction target, and folders outside the
# working folder given to create.
mkdir -p src/sub victim out && echo b > src/sub/b.txt
(cd src && "$pak" create ../linked.pak sub >/dev/null)
ln -s ../victim out/sub

# The game's own user folders, fresh for each run.
user_folders() {
    rm -rf "$work/user" && mkdir -p "$work/user" && chmod 700 "$work/user"
    export XDG_CONFIG_HOME=$work/user XDG_DATA_HOME=$work/user XDG_RUNTIME_DIR=$work/user
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

printf '%-40s %-10s %10s %8s  %s\n' case result peak_MB seconds note
failures=0
# run NAME NOTE COMMAND...: refused when the command fails, accepted when it succeeds.
run() {
    local name=$1 note=$2
    shift 2
    local started ended status peak result
    started=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$work/time.txt" \
        timeout -k 2 "$limit_seconds" prlimit --as="$limit_bytes" -- "$@" >"$work/out.txt" 2>&1
    status=$?
    ended=$(date +%s.%N)
    peak=$(tail -1 "$work/time.txt" | tr -dc 0-9)
    local seconds
    seconds=$(echo "$ended - $started" | bc)
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        result=TIMEOUT
    elif [ "$status" -gt 128 ] || grep -q "Command terminated by signal" "$work/time.txt"; then
        result=CRASHED
    elif [ "$status" -eq 0 ]; then
        result=accepted
    else
        result=refused
    fi
    printf '%-40s %-10s %10.1f %8.2f  %s\n' "$name" "$result" "$(echo "${peak:-0} / 1024" | bc -l)" "$seconds" "$note"
    if [ "$result" = TIMEOUT ] || [ "$result" = CRASHED ] || [ "${peak:-0}" -gt $((limit_bytes / 1024)) ]; then
        failures=$((failures + 1))
    fi
}

run "J2K 2000 components at 4096^2" "$(stat -c %s components2000.j2k) bytes" "$imgtool" read components2000.j2k x.png
run "J2K 16384 components at 4096^2" "$(stat -c %s components16384.j2k) bytes" "$imgtool" read components16384.j2k x.png
run "J2K 4096^2 in 151 bytes" "valid, one colour" "$imgtool" read thin4096.j2k x.png
run "font: 3.3 KB define bomb" "$(stat -c %s bomb-3k.txt) bytes" "$fonttool" render bomb-3k.txt a x.png
run "font: 1 MB define bomb" "$(stat -c %s bomb-1m.txt) bytes" "$fonttool" render bomb-1m.txt a x.png
run "font: the game's Foo24 (control)" "" "$fonttool" render Foo24.txt aaaa x.png
run "font: Foo24 + values at int32 limits" "" "$fonttool" render limits.txt aaaa x.png
run "PNG 1 x 16777216 in $(stat -c %s tall.png) bytes" "" "$imgtool" read tall.png x.png

# The planted lock: a process id in the lock file (and a stale socket name) must reach
# nobody; the game plays a short demo and ends by itself.
user_folders
sleep 60 &
victim=$!
echo "$victim" > "$XDG_RUNTIME_DIR/Zubbos 3 - Quorvian Planets (DEMO)Mutex.lock"
cp "$root/tests/game/demo/title.dmo" "$XDG_DATA_HOME/"
pushd "$root" >/dev/null
run "planted lock file holding a PID" "a short demo played" \
    "$game" -play -demofile="$XDG_DATA_HOME/title.dmo"
popd >/dev/null
if kill -0 "$victim" 2>/dev/null; then
    echo "    the planted process is alive"
    kill "$victim"
else
    echo "    FAILED: the planted process was killed"
    failures=$((failures + 1))
fi
wait "$victim" 2>/dev/null

# The settings file is a FIFO: the game must not block on it; it runs until SIGTERM
# (sent after 3 s) closes it.
user_folders
mkfifo "$XDG_CONFIG_HOME/Tolbrek.Zubbos3.ini"
started=$(date +%s.%N)
pushd "$root" >/dev/null
/usr/bin/time -f "%M" -o "$work/time.txt" timeout -k 7 -s TERM 3 \
    prlimit --as="$limit_bytes" -- "$game" >"$work/out.txt" 2>&1
status=$?
popd >/dev/null
peak=$(tail -1 "$work/time.txt" | tr -dc 0-9)
printf '%-40s %-10s %10.1f %8.2f  %s\n' "settings file is a FIFO" ran \
    "$(echo "${peak:-0} / 1024" | bc -l)" "$(echo "$(date +%s.%N) - $started" | bc)" \
    "not read; SIGTERM at 3 s closed it (status $status)"
if [ "$status" -ne 124 ]; then
    echo "    FAILED: the game did not run until the signal"
    failures=$((failures + 1))
fi

pushd out >/dev/null
run "pak extract through out/sub -> ../victim" "" "$pak" extract ../linked.pak .
popd >/dev/null
if [ -e victim/b.txt ]; then
    echo "    FAILED: victim/b.txt was written through the link"
    failures=$((failures + 1))
fi
mkdir -p inner && cd inner
run "pak create from ../src" "" "$pak" create ../up.pak ../src
run "pak create from an absolute outside folder" "" "$pak" create ../abs.pak "$work/src"
cd ..

echo
if [ "$failures" -eq 0 ]; then
    echo "probe: every case within $((limit_bytes >> 20)) MB and $limit_seconds s, no crash, no harm"
else
    echo "probe: $failures case(s) FAILED"
fi
[ "$failures" -eq 0 ]
