#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Orvalis on Wayland, under a headless weston of its own, with a folder of three
# pictures named on its command line, and checks through the compositor's protocol log
# that its window came up and counted the folder ("3 images trouvées" as its title) and
# drew into its surface. Exits 77 (skipped) only when weston cannot start.
#   wayland_smoke.sh ORVALIS_BINARY
set -u
orvalis=$1
work=$(mktemp -d)
weston_pid=
orvalis_pid=
cleanup() {
    [ -n "$orvalis_pid" ] && kill "$orvalis_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
       XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/photos"
for c in red green blue; do
    convert -size 64x48 "xc:$c" "$work/photos/$c.png" || exit 1
done

if ! command -v weston >/dev/null; then
    echo "weston n'est pas installé : test sauté"
    exit 77
fi
weston --backend=headless-backend.so --socket=orvalis-smoke --width=1280 --height=800 \
       --logger-scopes=log,proto >"$work/weston.log" 2>&1 &
weston_pid=$!
i=0
while [ ! -S "$XDG_RUNTIME_DIR/orvalis-smoke" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston ne démarre pas : test sauté"
        tail -5 "$work/weston.log"
        exit 77
    fi
    sleep 0.1
done

WAYLAND_DISPLAY=orvalis-smoke QT_QPA_PLATFORM=wayland DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    LC_ALL=fr_FR.UTF-8 LANGUAGE= \
    "$orvalis" "$work/photos" >"$work/orvalis.log" 2>&1 &
orvalis_pid=$!

i=0
until grep -q 'set_title("3 images trouvées")' "$work/weston.log"; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 "$orvalis_pid" 2>/dev/null; then
        echo "ÉCHEC : la fenêtre n'a pas montré le dossier"
        echo "--- orvalis"; tail -20 "$work/orvalis.log"
        echo "--- weston"; grep -E 'set_title|xdg_toplevel|error' "$work/weston.log" | tail -20
        exit 1
    fi
    sleep 0.1
done
# The client that set the title is the one that puts pixels on screen; its first frame
# may come a little after the title.
client=$(grep 'set_title("3 images trouvées")' "$work/weston.log" | head -1 | sed 's/.*client \([^ ]*\) .*/\1/')
i=0
until grep "client $client " "$work/weston.log" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@'; do
    i=$((i + 1))
    if [ $i -gt 300 ] || ! kill -0 "$orvalis_pid" 2>/dev/null; then
        echo "ÉCHEC : la fenêtre n'a rien dessiné"
        echo "--- orvalis"; tail -20 "$work/orvalis.log"
        exit 1
    fi
    sleep 0.1
done
echo "Orvalis montre le dossier sous Wayland"
