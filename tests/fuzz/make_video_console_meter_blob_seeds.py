#!/usr/bin/env python3
"""Seeds for fuzz_video_console_meter_blob: "/meters/values" blobs as a video console writes
them. Usage: make_video_console_meter_blob_seeds.py CORPUS_FOLDER"""
import pathlib
import struct
import sys


def reading(*values):
    return struct.pack("<4f", *values)


output = reading(0.1, 0.2, 0.3, 0.4)
seeds = {
    # The output meter, mix 1 with sources 0 and 5, then source 2's own meter: 81 bytes.
    "example": output + bytes([1]) + struct.pack("<Q", 0x21) + reading(1, 2, 3, 4) + reading(5, 6, 7, 8)
               + struct.pack("<Q", 0x4) + reading(9, 10, 11, 12),
    "output-only": output,
    "no-mix": output + bytes([14]) + struct.pack("<Q", 1) + reading(1, 1, 1, 1),
    "all-sources": output + bytes([13]) + struct.pack("<Q", (1 << 33) - 1) + b"".join(reading(i, i, i, i) for i in range(33))
                   + struct.pack("<Q", (1 << 64) - 1) + b"".join(reading(i, i, i, i) for i in range(33)),
}

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name, blob in seeds.items():
    (folder / ("seed-" + name)).write_bytes(blob)
