#!/usr/bin/python3
"""A stand-in for the login manager on a private D-Bus bus, for the suspend tests.

Usage: fake_logind.py <bus address> <ready file>

It owns the login manager's bus name and, when its test control method is called,
  dbus-send --bus=<address> --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
      org.velmaro.TestControl.PrepareForSleep boolean:true
emits the manager's PrepareForSleep signal with that value from its own connection, as the
real login manager does before the computer sleeps (true) and after it wakes (false).
"""

import sys

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.velmaro.TestControl">
    <method name="PrepareForSleep">
      <arg type="b" name="start" direction="in"/>
    </method>
  </interface>
</node>
"""

address, ready_path = sys.argv[1:3]
PATH = "/org/freedesktop/login1"

info = Gio.DBusNodeInfo.new_for_xml(XML)

connection = Gio.DBusConnection.new_for_address_sync(
    address,
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)


def on_call(conn, sender, path, interface, method, params, invocation):
    start = params.unpack()[0]
    conn.emit_signal(None, PATH, "org.freedesktop.login1.Manager", "PrepareForSleep", GLib.Variant("(b)", (start,)))
    conn.flush_sync(None)
    invocation.return_value(None)


connection.register_object(PATH, info.interfaces[0], on_call, None, None)

loop = GLib.MainLoop()


def on_name_acquired(*_):
    with open(ready_path, "w") as f:
        f.write("ready\n")


Gio.bus_own_name_on_connection(connection, "org.freedesktop.login1", Gio.BusNameOwnerFlags.NONE,
                               on_name_acquired, lambda *_: loop.quit())
connection.connect("closed", lambda *_: loop.quit())
loop.run()
