#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built orvalis .deb as a user would, checks the files it put in place (the manual
# page, the copyright file, the version it tells), starts the installed program from its menu
# entry on a folder under Xvfb, and removes the package again.
# Needs root (or sudo) and a machine where Orvalis is not installed otherwise.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 orvalis_VERSION_ARCH.deb" >&2; exit 2; }
deb=$(readlink -f "$1")
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
pid=
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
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
         /usr/share/icons/hicolor/256x256/apps/$app.png /usr/share/man/man1/orvalis.1.gz \
         /usr/share/doc/orvalis/copyright; do
  grep -qx "$f" <<<"$listed" || fail "not in the package: $f"
done
dpkg-query -W -f='${Depends}\n' orvalis | grep -q 'libqt6widgets6' || fail "no library dependencies"
if ldd /usr/bin/orvalis | grep 'not found'; then fail "libraries missing"; fi
desktop-file-validate /usr/share/applications/$app.desktop
appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml >/dev/null \
  || appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml

# The manual page formats cleanly and names the options and the settings file.
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l /usr/share/man/man1/orvalis.1.gz 2>"$work/man-warnings")
[ ! -s "$work/man-warnings" ] || { cat "$work/man-warnings" >&2; fail "the manual page has warnings"; }
for said in -- --help --version Orvalis.ini; do
  grep -q -- "$said" <<<"$man_text" || fail "the manual page does not mention $said"
done
# The licence: a machine-readable copyright file naming it, and the same in the AppStream file.
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  /usr/share/doc/orvalis/copyright || fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3.0-or-later' /usr/share/doc/orvalis/copyright || fail "the copyright file names no licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' /usr/share/metainfo/$app.metainfo.xml \
  || fail "the AppStream licence differs"
# --version answers without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb /usr/bin/orvalis --version) \
  || fail "orvalis --version failed"
[ "$version" = "orvalis $(dpkg-query -W -f='${Version}' orvalis)" ] || fail "orvalis --version says: $version"

# Started from the installed menu entry on a folder, as a file manager's "Open with" does,
# from the home folder: the folder is shown (its thumbnails reach the shared cache), the
# working directory stays where it was, and nothing is written into the home folder itself.
mkdir -p "$work/home" "$work/photos"
convert -size 64x48 xc:steelblue "$work/photos/a.jpg"
convert -size 48x64 xc:orange "$work/photos/b.png"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$app.desktop)
[[ "$exec_line" == *%F* ]] || fail "the menu entry does not pass its files with %F: $exec_line"
read -r -a command <<<"${exec_line/\%F/$work/photos}"
display=(env QT_QPA_PLATFORM=offscreen)
command -v xvfb-run >/dev/null && display=(xvfb-run -a env QT_QPA_PLATFORM=xcb)
(cd "$work/home" && exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME \
  HOME="$work/home" XDG_RUNTIME_DIR="$work" "${display[@]}" "${command[@]}" >"$work/log" 2>&1) &
pid=$!
thumbs="$work/home/.cache/thumbnails/normal"
shown() { [ "$(find "$thumbs" -name '*.png' 2>/dev/null | wc -l)" -ge 2 ]; }
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "the program ended by itself"; }
  shown && break
  sleep 0.1
done
shown || { cat "$work/log" >&2; fail "the folder was not shown"; }
# The program itself: the started process, or under xvfb-run one of its descendants.
descendants() { local c; for c in $(cat /proc/"$1"/task/*/children 2>/dev/null); do echo "$c"; descendants "$c"; done; }
for p in "$pid" $(descendants "$pid"); do
  [ "$(cat /proc/"$p"/comm 2>/dev/null)" = orvalis ] && program=$p
done
[ -n "$program" ] || fail "the program's process was not found"
cwd=$(readlink "/proc/$program/cwd")
[ "$cwd" = "$work/home" ] || fail "the working directory moved to $cwd"
[ ! -e "$work/home/Orvalis.ini" ] || fail "Orvalis.ini written into the home folder"
[ ! -e "$work/photos/Orvalis.ini" ] || fail "Orvalis.ini written into the shown folder"
kill "$program"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 143 ] || { cat "$work/log" >&2; fail "the program ended with status $status"; }

"${sudo_cmd[@]}" apt-get purge -y -qq orvalis >/dev/null
[ ! -e /usr/bin/orvalis ] || fail "the package left /usr/bin/orvalis behind"
dpkg-query -W orvalis >/dev/null 2>&1 && fail "the package is still known to dpkg"
echo "check-package: $(basename "$deb") installs, documents itself, starts on a folder and removes cleanly"
