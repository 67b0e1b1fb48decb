#!/usr/bin/env python3
"""Seeds for fuzz_video_console_peer_xml: discovery replies and layout catalogues as a video
console writes them. Usage: make_video_console_peer_xml_seeds.py CORPUS_FOLDER"""
import pathlib
import sys

seeds = {
    "reply": '<ZorvDevice name="Studio" serial_no="S1" sw_version="1.4.0" updateMode="beta" device_model="2"/>',
    "reply-simulator": '<?xml version="1.0"?><d name="Sim &amp; co" simulator="0" device_model="-7"><x/></d>',
    "reply-utf8": '<d name="caf\u00e9 \U0001f3a5" serial_no=""/>',
    "layouts": '<PipLayouts><LayoutGroup name="PiP"><Layout><Rectangle name="Main" iconColour="zorvGreen"/>'
               '<Rectangle left="96" top="756" scale="25" iconColour="magenta"/></Layout></LayoutGroup>'
               '<LayoutGroup name="Split"><Layout><Rectangle cropL="480" cropR="1440" height="300" scale="12.5"/>'
               '<Rectangle left="2000" top="-5"/></Layout><Layout/></LayoutGroup></PipLayouts>',
}

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name, text in seeds.items():
    (folder / ("seed-" + name)).write_bytes(text.encode("utf-8"))
