#!/usr/bin/python3
"""An H.264 camera over RTSP for the viewer's tests: GStreamer's RTSP server on a free loopback
port, one solid-colour live stream at rtsp://127.0.0.1:PORT/ch1. Prints "port N" once it
listens and serves until its standard input closes."""

import sys
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402

COLOUR = sys.argv[1] if len(sys.argv) > 1 else "0xff2040d0"

Gst.init(None)
server = GstRtspServer.RTSPServer()
server.set_address("127.0.0.1")
server.set_service("0")
factory = GstRtspServer.RTSPMediaFactory()
factory.set_launch(
    "( videotestsrc is-live=true pattern=solid-color foreground-color=" + COLOUR +
    " ! video/x-raw,width=704,height=480,framerate=25/1"
    " ! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25"
    " ! rtph264pay name=pay0 pt=96 )")
factory.set_shared(True)
server.get_mount_points().add_factory("/ch1", factory)
server.attach(None)
print(f"port {server.get_bound_port()}", flush=True)

loop = GLib.MainLoop()
threading.Thread(target=lambda: (sys.stdin.read(), loop.quit()), daemon=True).start()
loop.run()
