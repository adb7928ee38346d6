#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures of the main window under Xvfb: Fusion with a light and a dark
# KDE colour scheme (read by Qt's own KDE theme from kdeglobals), at a device pixel ratio of
# 1 and 2, showing a folder of drawn pictures, two of them selected.
#   scripts/screenshots.sh ORVALIS_BINARY [OUT_DIR]   (OUT_DIR: docs)
set -eu
orvalis=$1
out=${2:-docs}
work=$(mktemp -d /tmp/orvalis-XXXX)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

mkdir "$work/Vacances"
i=0
for spec in "gradient:#2a6fdb-#9ad0ff" "gradient:#f0a030-#c03020" "radial-gradient:#ffe680-#4a8a30" \
            "gradient:#205040-#80d0a0" "radial-gradient:#ffffff-#3050a0" "gradient:#602080-#f080c0" \
            "gradient:#d0d0d0-#404040" "radial-gradient:#f8c070-#803010" "gradient:#30a0c0-#103040" \
            "radial-gradient:#c0f0c0-#206020" "gradient:#f0e0b0-#a07030" "radial-gradient:#a0c0ff-#101840"; do
    i=$((i + 1))
    convert -size 640x480 "$spec" -fill '#ffffff80' -draw "circle 320,240 320,$((120 + i * 8))" \
        "$work/Vacances/IMG_$((1000 + i)).jpg"
done

scheme() { # name window view text link selection
    cat <<INI
[General]
ColorScheme=$1
[Colors:Window]
BackgroundNormal=$2
ForegroundNormal=$4
[Colors:View]
BackgroundNormal=$3
ForegroundNormal=$4
ForegroundLink=$5
[Colors:Button]
BackgroundNormal=$2
ForegroundNormal=$4
[Colors:Selection]
BackgroundNormal=$6
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=$2
ForegroundNormal=$4
[Icons]
Theme=Adwaita
[KDE]
widgetStyle=Fusion
INI
}

Xvfb :97 -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
for look in light dark; do
    mkdir -p "$work/$look"
    if [ $look = light ]; then
        scheme Breeze 239,240,241 252,252,252 35,38,41 41,128,185 61,174,233 >"$work/$look/kdeglobals"
    else
        scheme BreezeDark 49,54,59 35,38,41 239,240,241 61,174,233 61,174,233 >"$work/$look/kdeglobals"
    fi
    for ratio in 1 2; do
        DISPLAY=:97 XDG_CONFIG_HOME="$work/$look" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
            XDG_STATE_HOME="$work/state" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 LC_ALL=fr_FR.UTF-8 \
            QT_SCALE_FACTOR=$ratio QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
            "$orvalis" -style Fusion "$work/Vacances/IMG_1002.jpg" "$work/Vacances/IMG_1005.jpg" >/dev/null 2>&1 &
        app=$!
        sleep 6
        suffix=$look
        [ $ratio = 2 ] && suffix="$look@2x"
        # No window manager: the window lies at the top left corner, 1127 x 657 logical pixels.
        import -display :97 -window root -crop "$((1127 * ratio))x$((657 * ratio))+0+0" +repage \
            "$out/screenshot-$suffix.png"
        kill $app
        wait $app 2>/dev/null || true
    done
done
