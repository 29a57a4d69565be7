#!/usr/bin/env bash
# The NSIS installer of a Windows build (BUILD/dist, made by scripts/build-windows.sh) as a
# player meets it, under wine: a silent install into the given folder, the installed files
# and shortcuts (the desktop one too, ticked unless the player unticks it), every DLL the
# program loads shipped beside it,
# the installed game started from its own folder without the build's library path
# (--version, then the kept level 1 demo replayed at full speed to the kept state log, which
# only works when it finds its data), and a silent uninstall that removes the folder, the
# shortcuts and its own registry entries (the vendor's key with them, left empty) while the
# player's settings and saves stay.
#   win_installer_test.sh BUILD SOURCE_DIR FOLDER   (FOLDER: where to install, below a
#   scratch folder; no spaces: NSIS takes /D= only unquoted and wine quotes an argument
#   with a space, while the default folder, "Program Files\Zubbos 3", has one)
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
installer=$(ls "$build"/dist/zubbos3-*-win64.exe 2>/dev/null | head -1 || true)
[ -n "$installer" ] || { echo "no installer in $build/dist: run scripts/build-windows.sh"; exit 1; }

export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=-all
# Wine reads a folder name outside ASCII in the locale's encoding.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}
# The installed game must find its DLLs in its own folder, not on the build's path.
unset WINEPATH
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
settings='HKCU\Software\Tolbrek\Zubbos3'
marker=InstallerTestKeepsThis
# CPack puts the shortcuts in a Start menu folder named after the game (all
# users': wine's user is an administrator).
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zubbos 3 - Quorvian Planets (DEMO)"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zubbos 3'
vendor_key='HKLM\Software\Tolbrek'
desktop_link="$WINEPREFIX/drive_c/users/Public/Desktop/Zubbos 3 - Quorvian Planets (DEMO).lnk"
scratch=$(mktemp -d "$build/installer-test.XXXXXX")
# A failed run must not leave an install behind: the next installer would try to run its
# uninstaller first, and stop when that is gone.
cleanup() {
  "$wine" reg delete "$settings" /v "$marker" /f >/dev/null 2>&1 || true
  "$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  "$wine" reg delete "$vendor_key" /f >/dev/null 2>&1 || true
  rm -rf "$scratch" "$menu" "$desktop_link"
}
trap cleanup EXIT
fail() {
  echo "$*"
  exit 1
}
windows_path() { echo "Z:${1//\//\\}"; }
# Wine lists the registry as text; "reg query" ends with an error when the key is missing.
has_key() { "$wine" reg query "$1" >/dev/null 2>&1; }

folder="$scratch/$3"
"$wine" "$installer" /S "/D=$(windows_path "$folder")"
for file in zubbos3.exe main.pak Data/Sfx/Title.ogg SDL2.dll zlib1.dll libstdc++-6.dll \
            Uninstall.exe; do
  [ -s "$folder/$file" ] || fail "not installed: $file"
done

# Every DLL an installed program or DLL imports is beside it, or is the system's own:
# wine brings some that Windows lacks (zlib1.dll), so its answer proves nothing.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|comctl32|comdlg32|ole32|oleaut32|imm32|setupapi|version|winmm|msvcrt|dbghelp|psapi|dinput8|dxgi|d3d9|d3d11|hid|cfgmgr32|ws2_32|bcrypt|ntdll|api-ms-win-.*)\.dll$'
for module in "$folder"/*.exe "$folder"/*.dll; do
  while read -r dll; do
    lower=${dll,,}
    [[ $lower =~ $system_dlls ]] && continue
    ls "$folder" | grep -qix "$dll" || fail "$(basename "$module") needs $dll, which is not installed"
  done < <(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p')
done

[ -f "$menu/Zubbos 3 - Quorvian Planets (DEMO).lnk" ] || fail "no Start menu shortcut in $menu"
[ -f "$desktop_link" ] || fail "no desktop shortcut: $(ls "${desktop_link%/*}" 2>&1)"
has_key "$uninstall_key" || fail "no uninstall entry $uninstall_key"

# Started from its folder by a player: the game's own DLLs and data, nothing of the build.
version=$(cd "$folder" && "$wine" zubbos3.exe --version | tr -d '\r')
[ "$version" = "Zubbos 3 - Quorvian Planets (DEMO) v1.0" ] || fail "--version said: $version"
# The demo by its Unix path, which wine reads on the current drive, Z: (the game takes
# "Z:\..." for a name inside its per-user folder).
mkdir "$scratch/demo"
tar -xf "$source_dir/tests/game/demo/level1.log.tar.xz" -C "$scratch/demo"
cp "$source_dir/tests/game/demo/level1.dmo" "$scratch/demo/"
(cd "$folder" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$wine" zubbos3.exe -play \
   "-demofile=$scratch/demo/level1.dmo" --fast-forward \
   "--state-log=$(windows_path "$scratch/demo/played.log")") ||
  fail "the installed game's playback ended with $?"
cmp -s "$scratch/demo/level1.log" "$scratch/demo/played.log" ||
  fail "the installed game's state log differs from the kept one ($scratch/demo kept)"

# What the player made stays: settings in the registry, saves in %APPDATA%.
"$wine" reg add "$settings" /v "$marker" /t REG_SZ /d kept /f >/dev/null
saves="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Zubbos 3 - Quorvian Planets (DEMO)"
mkdir -p "$saves"
echo kept >"$saves/$marker.txt"

# The uninstaller copies itself to the temporary folder and returns at once; the copy does
# the work, so the test waits for the folder to go.
"$wine" "$folder/Uninstall.exe" /S
for _ in $(seq 120); do
  [ -e "$folder" ] || break
  sleep 0.5
done
[ ! -e "$folder" ] || fail "the uninstaller left: $(cd "$folder" && find . | head)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start menu folder"
! has_key "$uninstall_key" || fail "the uninstaller left $uninstall_key"
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
! has_key "$vendor_key" || fail "the uninstaller left $vendor_key"
"$wine" reg query "$settings" /v "$marker" >/dev/null 2>&1 || fail "the uninstaller removed $settings"
[ -f "$saves/$marker.txt" ] || fail "the uninstaller removed the player's saves"
rm -f "$saves/$marker.txt"
rmdir "$saves" 2>/dev/null || true
echo "installed into $folder, played level 1 there, and uninstalled"
