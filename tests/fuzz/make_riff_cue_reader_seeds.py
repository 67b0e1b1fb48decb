#!/usr/bin/python3
"""Writes a few small RIFF/WAVE files that start the RIFF/cue fuzz target off inside the
format: plain PCM, cues with labels and iXML, a long cue list, RF64 and an extensible format."""
import struct
import sys
from pathlib import Path


def chunk(cid, body):
    pad = b"\0" if len(body) % 2 else b""
    return cid + struct.pack("<I", len(body)) + body + pad


def riff(chunks, header=b"RIFF"):
    body = b"WAVE" + b"".join(chunks)
    return header + struct.pack("<I", len(body)) + body


def fmt(channels=1, rate=48000, bits=16):
    align = channels * bits // 8
    return chunk(b"fmt ", struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits))


def cues(count, step=10):
    body = struct.pack("<I", count)
    for i in range(count):
        body += struct.pack("<II4sIII", i, i * step, b"data", 0, 0, i * step)
    return chunk(b"cue ", body)


def labels(count):
    body = b"adtl"
    for i in range(count):
        body += chunk(b"labl", struct.pack("<I", i) + (b"%02d    " % (i + 1))[:7].ljust(8, b"\0"))
    return chunk(b"LIST", body)


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    data = chunk(b"data", b"\0\1" * 64)
    ixml = chunk(b"iXML", b"<BWFXML><SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                          b"<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>7</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED></BWFXML>")
    (out / "plain.wav").write_bytes(riff([fmt(), data]))
    (out / "cues.wav").write_bytes(riff([fmt(2), data, cues(3), labels(3), ixml]))
    (out / "longcues.wav").write_bytes(riff([fmt(), data, cues(850)]))
    ds64 = chunk(b"ds64", struct.pack("<QQQI", 200, 128, 64, 0))
    (out / "rf64.wav").write_bytes(riff([ds64, fmt(), b"data" + struct.pack("<I", 0xFFFFFFFF) + b"\0" * 128], b"RF64"))
    ext = struct.pack("<HHIIHHHHI", 0xFFFE, 2, 44100, 44100 * 8, 8, 32, 22, 32, 3) + struct.pack("<H", 3) + b"\0" * 14
    (out / "extensible.wav").write_bytes(riff([chunk(b"fmt ", ext), data]))


if __name__ == "__main__":
    main(sys.argv[1])
