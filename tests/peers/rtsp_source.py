#!/usr/bin/python3
"""Loopback RTSP source for the tests: plays a video console's programme stream.

It serves, at the root path of the given address and port (5540 by default), an H.264 colour
test pattern (the SMPTE bars, BT.709, limited range) with a clock burned into its lower part,
over RTP. Options:
    --size WxH         picture size (default 640x360)
    --rate N           frames per second (default 30)
    --gop N            frames between key frames (default 30)
    --auth basic|digest --user U --password P
                       the credential the source asks for (default none)
    --audio-first      an A-law audio stream comes first, the video second
    --no-video         only that audio stream
    --pattern NAME     another videotestsrc pattern (default smpte)

Prints "READY <pid>" when it listens, and exits when the process that started it has gone.
Tests stop and continue it with SIGSTOP and SIGCONT."""

import argparse
import os
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("address")
parser.add_argument("--port", default="5540")
parser.add_argument("--size", default="640x360")
parser.add_argument("--rate", type=int, default=30)
parser.add_argument("--gop", type=int, default=30)
parser.add_argument("--auth", choices=["basic", "digest"])
parser.add_argument("--user", default="")
parser.add_argument("--password", default="")
parser.add_argument("--audio-first", action="store_true")
parser.add_argument("--no-video", action="store_true")
parser.add_argument("--pattern", default="smpte")
args = parser.parse_args()

width, height = (int(v) for v in args.size.split("x"))


def video(pay):
    return (f"videotestsrc is-live=true pattern={args.pattern} "
            f"! video/x-raw,format=I420,width={width},height={height},framerate={args.rate}/1,"
            "colorimetry=bt709 "
            "! clockoverlay halignment=center valignment=bottom shaded-background=true "
            "time-format=\"%H:%M:%S\" font-desc=\"Sans 24\" "
            f"! x264enc tune=zerolatency speed-preset=ultrafast key-int-max={args.gop} "
            "! video/x-h264,profile=baseline "
            f"! rtph264pay name=pay{pay} pt=96 config-interval=1")


def audio(pay):
    return (f"audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=8000,channels=1 "
            f"! audioconvert ! alawenc ! rtppcmapay name=pay{pay} pt=8")


if args.no_video:
    parts = [audio(0)]
elif args.audio_first:
    parts = [audio(0), video(1)]
else:
    parts = [video(0)]

Gst.init(None)

server = GstRtspServer.RTSPServer()
server.set_address(args.address)
server.set_service(args.port)

factory = GstRtspServer.RTSPMediaFactory()
factory.set_launch("( " + " ".join(parts) + " )")
factory.set_shared(True)

if args.auth:
    auth = GstRtspServer.RTSPAuth()
    token = GstRtspServer.RTSPToken()
    token.set_string("media.factory.role", "viewer")

    if args.auth == "basic":
        auth.set_supported_methods(GstRtsp.RTSPAuthMethod.BASIC)
        auth.add_basic(GstRtspServer.RTSPAuth.make_basic(args.user, args.password), token)
    else:
        auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
        auth.add_digest(args.user, args.password, token)

    server.set_auth(auth)

    permissions = GstRtspServer.RTSPPermissions()
    permissions.add_permission_for_role("viewer", "media.factory.access", True)
    permissions.add_permission_for_role("viewer", "media.factory.construct", True)
    factory.set_permissions(permissions)

server.get_mount_points().add_factory("/", factory)

if server.attach(None) == 0:
    sys.exit("rtsp_source: cannot listen on " + args.address + ":" + args.port)

loop = GLib.MainLoop()
parent = os.getppid()


def watch_parent():
    if os.getppid() != parent:
        loop.quit()
        return False
    return True


GLib.timeout_add(200, watch_parent)
print("READY", os.getpid(), flush=True)
loop.run()
