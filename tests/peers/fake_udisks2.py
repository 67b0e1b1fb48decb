#!/usr/bin/python3
"""A stand-in for the UDisks2 disk service on a private D-Bus bus, for the ejector tests.

Usage: fake_udisks2.py <bus address> <config.json> <call log> <ready file>

The configuration maps device nodes to block devices:
  {"/dev/sdb1": {"block": "sdb1", "drive": "D1", "unmount": "ok"|"fail"|"notmounted",
                 "ejectable": true, "eject": "ok"|"fail"}}
"drive" may be "" for a block device without a drive. Every method call is appended to
the call log as one line "<Interface>.<Method> <object path>".
"""

import json
import sys

from gi.repository import Gio, GLib

PREFIX = "/org/freedesktop/UDisks2"

XML = """
<node>
  <interface name="org.freedesktop.UDisks2.Manager">
    <method name="ResolveDevice">
      <arg type="a{sv}" name="devspec" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="ao" name="devices" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.UDisks2.Block">
    <property name="Drive" type="o" access="read"/>
  </interface>
  <interface name="org.freedesktop.UDisks2.Filesystem">
    <method name="Unmount">
      <arg type="a{sv}" name="options" direction="in"/>
    </method>
  </interface>
  <interface name="org.freedesktop.UDisks2.Drive">
    <property name="Ejectable" type="b" access="read"/>
    <method name="Eject">
      <arg type="a{sv}" name="options" direction="in"/>
    </method>
  </interface>
</node>
"""

address, config_path, log_path, ready_path = sys.argv[1:5]

with open(config_path) as f:
    devices = json.load(f)

blocks = {PREFIX + "/block_devices/" + d["block"]: d for d in devices.values()}
drives = {PREFIX + "/drives/" + d["drive"]: d for d in devices.values() if d.get("drive")}

info = Gio.DBusNodeInfo.new_for_xml(XML)
interfaces = {i.name: i for i in info.interfaces}


def log(line):
    with open(log_path, "a") as f:
        f.write(line + "\n")


def fail(invocation, name, text):
    invocation.return_dbus_error(name, text)


def on_call(connection, sender, path, interface, method, params, invocation):
    log("%s.%s %s" % (interface.rsplit(".", 1)[1], method, path))

    if method == "ResolveDevice":
        spec = params.unpack()[0]
        d = devices.get(spec.get("path", ""))
        paths = [PREFIX + "/block_devices/" + d["block"]] if d else []
        invocation.return_value(GLib.Variant("(ao)", (paths,)))
    elif method == "Unmount":
        result = blocks[path].get("unmount", "ok")
        if result == "fail":
            fail(invocation, "org.freedesktop.UDisks2.Error.DeviceBusy", "target is busy")
        elif result == "notmounted":
            fail(invocation, "org.freedesktop.UDisks2.Error.NotMounted", "not mounted")
        else:
            invocation.return_value(None)
    elif method == "Eject":
        if drives[path].get("eject", "ok") == "fail":
            fail(invocation, "org.freedesktop.UDisks2.Error.Failed", "eject failed")
        else:
            invocation.return_value(None)


def get_block_property(connection, sender, path, interface, name):
    drive = blocks[path].get("drive")
    return GLib.Variant("o", PREFIX + "/drives/" + drive if drive else "/")


def get_drive_property(connection, sender, path, interface, name):
    return GLib.Variant("b", bool(drives[path].get("ejectable", True)))


connection = Gio.DBusConnection.new_for_address_sync(
    address,
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)

connection.register_object(PREFIX + "/Manager", interfaces["org.freedesktop.UDisks2.Manager"], on_call, None, None)

for path in blocks:
    connection.register_object(path, interfaces["org.freedesktop.UDisks2.Block"], on_call, get_block_property, None)
    connection.register_object(path, interfaces["org.freedesktop.UDisks2.Filesystem"], on_call, None, None)

for path in drives:
    connection.register_object(path, interfaces["org.freedesktop.UDisks2.Drive"], on_call, get_drive_property, None)

loop = GLib.MainLoop()


def on_name_acquired(*_):
    with open(ready_path, "w") as f:
        f.write("ready\n")


Gio.bus_own_name_on_connection(connection, "org.freedesktop.UDisks2", Gio.BusNameOwnerFlags.NONE,
                               on_name_acquired, lambda *_: loop.quit())
connection.connect("closed", lambda *_: loop.quit())
loop.run()
