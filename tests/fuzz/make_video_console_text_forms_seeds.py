#!/usr/bin/env python3
"""Seeds for fuzz_video_console_text_forms: layer sources, transforms and numbers as the text
form tests read them. Usage: make_video_console_text_forms_seeds.py CORPUS_FOLDER"""
import pathlib
import sys

seeds = {
    "video-input": "videoInput|3",
    "media-button": "mediaButton|7",
    "media-file": "mediaFile|/media/clip.mp4|extra",
    "image": "image|C:\\a.png",
    "transform": "10,20,640,360|0.5,0.25,0.5,0.5|0,0,1920,1080|12.5",
    "transform-full": "0,0,1920,1080|0,0,1920,1080|0,0,1920,1080|0",
    "transform-spaces": "|1.5 2.25 3e2 .5",
    "int-quad": "1\t2\r3\n4,5",
    "float-quad": "-0.25;+4;1e-3;.5",
    "number-past-int": "99999999999999999999999",
    "number-exponent": "\t-2.5e3xyz",
    "number-wide-space": "\u300012",
}

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name, text in seeds.items():
    (folder / ("seed-" + name)).write_bytes(text.encode("utf-8"))
