#!/usr/bin/env bash
# Installs a built orvalis .deb as a user would, checks the files it put in place, starts the
# installed program on a folder under the offscreen platform, and removes the package again.
# Needs root (or sudo) and a machine where Orvalis is not installed otherwise.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 orvalis_VERSION_ARCH.deb" >&2; exit 2; }
deb=$(readlink -f "$1")
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  "${sudo_cmd[@]}" apt-get purge -y -qq orvalis >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

"${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null

# Every file the package lists is in place, and the ones the desktop looks for are among them.
listed=$(dpkg -L orvalis)
while read -r f; do [ -e "$f" ] || fail "listed but missing: $f"; done <<<"$listed"
app=org.orvalis.Orvalis
for f in /usr/bin/orvalis /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app.svg /usr/share/icons/hicolor/48x48/apps/$app.png \
         /usr/share/icons/hicolor/256x256/apps/$app.png; do
  grep -qx "$f" <<<"$listed" || fail "not in the package: $f"
done
dpkg-query -W -f='${Depends}\n' orvalis | grep -q 'libqt6widgets6' || fail "no library dependencies"
if ldd /usr/bin/orvalis | grep 'not found'; then fail "libraries missing"; fi
desktop-file-validate /usr/share/applications/$app.desktop
appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml >/dev/null \
  || appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml

# Started on a folder, the installed program enters it (its working directory follows the
# opened folder) and keeps running until it is stopped.
mkdir -p "$work/start" "$work/home" "$work/photos"
convert -size 64x48 xc:steelblue "$work/photos/a.jpg"
convert -size 48x64 xc:orange "$work/photos/b.png"
(cd "$work/start" && exec env HOME="$work/home" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
  /usr/bin/orvalis "$work/photos" >"$work/log" 2>&1) &
pid=$!
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "the program ended by itself"; }
  [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$work/photos" ] && break
  sleep 0.1
done
[ "$(readlink "/proc/$pid/cwd")" = "$work/photos" ] || { cat "$work/log" >&2; fail "the folder was not opened"; }
kill "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 143 ] || { cat "$work/log" >&2; fail "the program ended with status $status"; }

"${sudo_cmd[@]}" apt-get purge -y -qq orvalis >/dev/null
[ ! -e /usr/bin/orvalis ] || fail "the package left /usr/bin/orvalis behind"
dpkg-query -W orvalis >/dev/null 2>&1 && fail "the package is still known to dpkg"
echo "check-package: $(basename "$deb") installs, starts on a folder and removes cleanly"
