#!/usr/bin/env bash
# Checks the README's set-up on a pristine Debian 12 the way a new user meets it: makes
# a minimal root with debootstrap (or copies a ready one given as BASE), clones this
# repository into it and runs the README's command there as root. Run as root on a
# Debian machine with debootstrap; needs Debian's package servers.
#
#   scripts/check-fresh-debian.sh ROOT [BASE] [COMMAND]
#     ROOT      where to make the fresh root (must not exist yet)
#     BASE      a pristine root made earlier by `debootstrap --variant=minbase bookworm`,
#               copied instead of bootstrapping again
#     COMMAND   what to run inside, from the clone (default: scripts/test.sh)
#
# The root gets device nodes of its own (the host's /dev is never bound into it: deleting
# the root would delete the host's devices) and fresh proc and sysfs mounts, which are
# unmounted on exit.
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ $# -lt 1 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
  [ $# -ge 1 ]; exit $?
fi
root=$1
base=${2:-}
command=${3:-scripts/test.sh}
repo=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "run as root"; exit 2; }
[ -e "$root" ] && { echo "$root exists already"; exit 2; }

if [ -n "$base" ]; then
  cp -a "$base" "$root"
else
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi

cleanup() {
  umount "$root/proc" 2>/dev/null || true
  umount "$root/sys" 2>/dev/null || true
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
rm -rf "$root/dev" && mkdir -p "$root/dev/pts" "$root/dev/shm"
mknod -m 666 "$root/dev/null" c 1 3
mknod -m 666 "$root/dev/zero" c 1 5
mknod -m 666 "$root/dev/full" c 1 7
mknod -m 666 "$root/dev/random" c 1 8
mknod -m 666 "$root/dev/urandom" c 1 9
mknod -m 666 "$root/dev/tty" c 5 0
chmod 1777 "$root/dev/shm"
ln -s /proc/self/fd "$root/dev/fd"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The clone a user would make (committed work only).
git clone -q "$repo" "$root/root/zubbos"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  bash -c "cd /root/zubbos && $command"
