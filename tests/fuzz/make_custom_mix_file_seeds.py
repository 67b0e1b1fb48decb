#!/usr/bin/python3
"""Writes a few custom mix files that start the custom mix file fuzz target off inside the
format: the reviewed two-profile file, compact and reordered forms, missing keys, integers."""
import sys
from pathlib import Path

KEYS = [p + s for p in ["mics", "hdst", "wifi", "pads", "usb1", "hdmi", "usb2"] for s in ["Stream", "Hdphn", "Link"]]


def profile(value, left_out=()):
    return "[" + ",".join('{"key":"%s","value":%s}' % (k, value) for k in KEYS if k not in left_out) + "]"


def main():
    corpus = Path(sys.argv[1])
    corpus.mkdir(parents=True, exist_ok=True)
    golden = Path(__file__).resolve().parents[1] / "console/streamer/data/TwoCustomMixes.settings"
    seeds = {
        "golden": golden.read_bytes(),
        "empty-object": b"{}",
        "integers": ('{"A":%s}' % profile("1")).encode(),
        "missing-keys": ('{"A":%s,"B":%s}' % (profile("0.5", ("micsLink", "wifiHdphn")), profile("0.25"))).encode(),
        "duplicate-names": ('{"A":%s,"A":%s}' % (profile("1"), profile("0"))).encode(),
        "stops-early": ('{"A":%s,"B":[{"key":"micsStream","value":"x"}]}' % profile("1")).encode(),
    }
    for name, data in seeds.items():
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
