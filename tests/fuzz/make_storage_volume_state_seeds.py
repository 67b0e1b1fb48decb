#!/usr/bin/env python3
"""Seeds for fuzz_storage_volume_state: state texts as the storage volume tests decode them.
Usage: make_storage_volume_state_seeds.py CORPUS_FOLDER"""
import pathlib
import sys

seeds = {
    "three-entries": "1099511627776|549755813888|1",
    "seven-entries": "7|8|0|1|1|9|9",
    "leading-digits": "12x|y|12x|0|-1",
    "bars-only": "||||",
    "past-2-63": "18446744073709551615|4294967296|0|0|0",
    "encoded": "5000000000|4294967297|1|0|1",
}

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name, text in seeds.items():
    (folder / ("seed-" + name)).write_bytes(text.encode("utf-8"))
