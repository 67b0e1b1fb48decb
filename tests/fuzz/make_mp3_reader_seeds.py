#!/usr/bin/python3
"""Writes a few small MP3 files that start the MP3 reader fuzz target off inside the format:
encoded by the lame program with and without the tag frame, at a high and a low bit rate,
mono and stereo, MPEG-1 and MPEG-2."""
import math
import struct
import subprocess
import sys
import tempfile
from pathlib import Path


def wave(path, rate, channels, frames):
    samples = b"".join(
        struct.pack("<h", int(12000 * math.sin(2 * math.pi * (440 + 300 * c) * i / rate)))
        for i in range(frames) for c in range(channels))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * 2 * channels, 2 * channels, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    path.write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as scratch:
        for name, rate, channels, options in [
            ("stereo-128-tagged", 48000, 2, ["-b", "128"]),
            ("stereo-32-untagged", 48000, 2, ["-b", "32", "--resample", "48"]),
            ("mono-64-notag", 44100, 1, ["-b", "64", "-t"]),
            ("mpeg2-vbr", 24000, 2, ["-V", "5"]),
        ]:
            source = Path(scratch) / (name + ".wav")
            wave(source, rate, channels, rate // 10)
            try:
                subprocess.run(["lame", "--quiet", *options, str(source), str(out / (name + ".mp3"))], check=True)
            except (OSError, subprocess.CalledProcessError):
                pass   # without the encoder the fuzzer starts from nothing


if __name__ == "__main__":
    main(sys.argv[1])
