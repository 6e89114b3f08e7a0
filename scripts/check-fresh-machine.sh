#!/usr/bin/env bash
# Tries the README on a machine with nothing installed: builds a minimal
# Debian 12 in a temporary folder, copies a clean clone of this repository in,
# and runs the README's two commands there as a newcomer would (the demo
# headless: it must save its screenshot). Removes everything it made, also when
# interrupted. Needs root and Debian's archive; downloads several hundred MB.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "run as root (debootstrap and chroot need it)" >&2
  exit 2
fi
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap >/dev/null

# The machine's own Debian mirror (not the security archive, not third-party).
mirror=$( { grep -rhoE '^(URIs:|deb) +https?://[^ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null || true; } \
  | awk '{print $2}' | grep -E '/debian/?$' | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}

work=$(mktemp -d /tmp/velmora-fresh.XXXXXX)
target=$work/root
mounted=()
cleanup() {
  local status=$?
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== debootstrap bookworm from $mirror into $target"
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; exit 1; }

for fs in sys dev dev/pts; do
  mount --bind "/$fs" "$target/$fs"
  mounted+=("$target/$fs")
done
cp /etc/resolv.conf "$target/etc/resolv.conf" 2>/dev/null || true

echo "== clean clone"
git clone -q --no-hardlinks "$repo" "$target/home/newcomer/velmora"

# Everything runs in its own PID namespace, with a /proc of its own: when it
# ends, every process it started (Xvfb, wineserver) ends with it, and nothing
# else is touched.
run_in_machine() {
  unshare --pid --fork --kill-child --mount-proc="$target/proc" chroot "$target" /usr/bin/env -i \
    HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
    bash -c "cd /home/newcomer/velmora && $1"
}

echo "== README: run the demo (headless)"
run_in_machine "scripts/demo.sh" | tee "$work/demo.log"
shot=$(grep -oE '/[^ ]+\.png' "$work/demo.log" | tail -n1 || true)
if [ -z "$shot" ] || [ ! -s "$target$shot" ]; then
  echo "the demo saved no screenshot" >&2
  exit 1
fi
echo "screenshot saved: $shot"

echo "== README: run every test"
run_in_machine "scripts/test.sh" | tee "$work/test.log"
echo "== fresh machine: both README commands worked"
