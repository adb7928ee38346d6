#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under Xvfb with its own session bus and the accessibility bus turned on,
# as a screen reader turns it on, with ORVALIS_A11Y_BUS=1 set for it. Exits 77 (skipped)
# where that cannot be had.
skip() { echo "SKIP: $1"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is missing"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing"
command -v dbus-send >/dev/null || skip "dbus-send is missing"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is missing"

exec xvfb-run -a dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
    >/dev/null 2>&1 || { echo "SKIP: no accessibility bus could be started"; exit 77; }
  export ORVALIS_A11Y_BUS=1
  exec "$@"
' sh "$@"
