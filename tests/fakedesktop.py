#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop's session services as the tests need them, on the bus that
DBUS_SESSION_BUS_ADDRESS names: org.freedesktop.ScreenSaver and the portal's
Inhibit, Screenshot and Wallpaper. Every call is written to LOG as one JSON line
[method, arguments...]; the portal answers as the real one does, through a
Request object's Response signal a moment after the call.

fakedesktop.py LOG SERVICES [key=value...]
  SERVICES  comma-separated: screensaver, portal
  color=R,G,B          PickColor's answer (0..1 each)
  pick=N               PickColor's response code (0 ok, 1 cancelled, 2 failed)
  wallpaper=N          SetWallpaperFile's response code
"""
import json
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
LOG = open(sys.argv[1], "a", buffering=1)
SERVICES = sys.argv[2].split(",")
OPTIONS = dict(a.split("=", 1) for a in sys.argv[3:])
BUS = dbus.SessionBus()
PORTAL_PATH = "/org/freedesktop/portal/desktop"


def plain(value):
    """D-Bus values as JSON takes them: a Boolean stays a boolean, not a number."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    return value


def record(*call):
    LOG.write(json.dumps(plain(list(call)), default=str) + "\n")


class ScreenSaver(dbus.service.Object):
    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        record("ScreenSaver.Inhibit", application, reason)
        return 4711

    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="u")
    def UnInhibit(self, cookie):
        record("ScreenSaver.UnInhibit", int(cookie))


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass

    @dbus.service.method("org.freedesktop.portal.Request")
    def Close(self):
        record("Request.Close", self._object_path)


class Portal(dbus.service.Object):
    requests = []
    VERSIONS = {"org.freedesktop.portal.Inhibit": 3, "org.freedesktop.portal.Screenshot": 2,
                "org.freedesktop.portal.Wallpaper": 1}

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name != "version" or interface not in self.VERSIONS:
            raise dbus.exceptions.DBusException("no such property",
                                                name="org.freedesktop.DBus.Error.UnknownProperty")
        return dbus.UInt32(self.VERSIONS[interface])

    def request(self, sender, options, code, results):
        # The handle the real portal gives: the caller's name and its handle_token.
        token = str(options.get("handle_token", "t%d" % len(self.requests)))
        path = "%s/request/%s/%s" % (PORTAL_PATH, sender[1:].replace(".", "_"), token)
        req = Request(BUS, path)
        self.requests.append(req)
        if code is not None:
            GLib.timeout_add(50, lambda: req.Response(dbus.UInt32(code), results) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}", out_signature="o",
                         sender_keyword="sender")
    def Inhibit(self, window, flags, options, sender=None):
        record("Inhibit.Inhibit", window, int(flags), dict(options))
        return self.request(sender, options, None, {})

    @dbus.service.method("org.freedesktop.portal.Screenshot", in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def PickColor(self, window, options, sender=None):
        record("Screenshot.PickColor", window, dict(options))
        r, g, b = (float(c) for c in OPTIONS.get("color", "0,0,0").split(","))
        colour = dbus.Struct((dbus.Double(r), dbus.Double(g), dbus.Double(b)), signature="ddd")
        return self.request(sender, options, int(OPTIONS.get("pick", "0")),
                            dbus.Dictionary({"color": colour}, signature="sv"))

    @dbus.service.method("org.freedesktop.portal.Wallpaper", in_signature="sha{sv}", out_signature="o",
                         sender_keyword="sender")
    def SetWallpaperFile(self, window, fd, options, sender=None):
        number = fd.take()
        target = os.readlink("/proc/self/fd/%d" % number)
        os.close(number)
        record("Wallpaper.SetWallpaperFile", window, target, dict(options))
        return self.request(sender, options, int(OPTIONS.get("wallpaper", "0")),
                            dbus.Dictionary({}, signature="sv"))


names = []
if "screensaver" in SERVICES:
    names.append(dbus.service.BusName("org.freedesktop.ScreenSaver", BUS))
    ScreenSaver(BUS, "/org/freedesktop/ScreenSaver")
if "portal" in SERVICES:
    names.append(dbus.service.BusName("org.freedesktop.portal.Desktop", BUS))
    Portal(BUS, PORTAL_PATH)
print("ready", flush=True)
GLib.MainLoop().run()
