#!/usr/bin/env python3
"""Writes host preset files and native preset files for the host library's tests.

Host ".preset" files are big-endian: a 16-bit version, then (version 1) an effect count or
(version 2) 8 skipped bytes and a multiple-effects block; every block has a 16-byte header
(tag 0x7C970F1A, kind, two 16-bit values, body length). Native presets are a 22-byte
signature, a little-endian 32-bit payload length and the payload.
"""
import struct
import sys
from pathlib import Path

TAG = 0x7C970F1A
MAKER = int.from_bytes(b"Vexa", "big")
PRODUCT = int.from_bytes(b"Test", "big")
OTHER = int.from_bytes(b"Othr", "big")
SIGNATURE = b"com.vexasystems.preset"


def block(kind, body, a=0, b=0):
    return struct.pack(">IiHHI", TAG, kind, a, b, len(body)) + body


def setting(flag, ident, value):
    return struct.pack(">BIi", flag, ident, len(value)) + value


def settings(*items):
    return struct.pack(">h", len(items)) + b"".join(items)


def entry(product, body_settings, effect_type=8):
    body = struct.pack(">hIII", effect_type, MAKER, product, 0) + b"\0" * 8 + body_settings + b"\0\0"
    return block(1, body)


def multi_header(count, a=1, b=1):
    return block(1, struct.pack(">h", count) + b"\0" * 14, a, b)


MINE = settings(
    setting(0, 5, struct.pack("<d", 0.25)),
    setting(1, 0, b"\x01"),
    setting(0, 7, struct.pack(">h", -2)),
)
THEIRS = settings(setting(0, 5, struct.pack("<d", 9.0)))
# Values in each parameter's host form: the plug-in's own little-endian doubles, a
# big-endian double, a big-endian int32, a number as text and the flagged bypass byte.
TYPED = settings(
    setting(0, 1, struct.pack("<d", 0.75)),
    setting(0, 2, struct.pack("<d", 2.0)),
    setting(0, 3, struct.pack("<d", -0.5)),
    setting(0, 4, struct.pack(">d", 7.25)),
    setting(0, 5, struct.pack(">i", 9)),
    setting(0, 6, b"0.125\0"),
    setting(1, 0, b"\x01"),
)


def native(payload):
    return SIGNATURE + struct.pack("<I", len(payload)) + payload


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "v1.preset": struct.pack(">hh", 1, 2) + entry(OTHER, THEIRS) + entry(PRODUCT, MINE),
        "v1-noext": struct.pack(">hh", 1, 1) + entry(PRODUCT, MINE),
        # Another effect's entry may hold nothing after its 14 bytes of codes.
        "v1-bare-other.preset": struct.pack(">hh", 1, 2)
        + block(1, struct.pack(">hIII", 3, MAKER, OTHER, 0)) + entry(PRODUCT, MINE),
        "typed.preset": struct.pack(">hh", 1, 2) + entry(OTHER, THEIRS) + entry(PRODUCT, TYPED),
        "v1-none.preset": struct.pack(">hh", 1, 1) + entry(OTHER, THEIRS, effect_type=3),
        "v2.preset": struct.pack(">hhhi", 2, 0, 0, 0) + block(7, b"junk" * 5) + multi_header(1)
        + block(9, b"more") + entry(PRODUCT, MINE),
        "v2-bad-a.preset": struct.pack(">hhhi", 2, 0, 0, 0) + multi_header(1, a=2) + entry(PRODUCT, MINE),
        "v3.preset": struct.pack(">hh", 3, 1) + entry(PRODUCT, MINE),
        "bad-tag.preset": struct.pack(">hh", 1, 1) + b"\x7c\x97\x0f\x1b" + entry(PRODUCT, MINE)[4:],
        "negative-length.preset": struct.pack(">hh", 1, 1)
        + entry(PRODUCT, struct.pack(">h", 1) + struct.pack(">BIi", 0, 5, -8) + b"\0" * 8),
        "huge-length.preset": struct.pack(">hh", 1, 1)
        + entry(PRODUCT, struct.pack(">h", 1) + struct.pack(">BIi", 0, 5, 0x7FFFFFF0) + b"\0" * 8),
        "huge-block.preset": struct.pack(">hh", 1, 1) + struct.pack(">IiHHI", TAG, 2, 0, 0, 0xFFFFFFFF),
        "truncated.preset": (struct.pack(">hh", 1, 1) + entry(PRODUCT, MINE))[:-9],
        "empty.preset": b"",
        "plain.vexapreset": native(b"bnry-payload"),
        "embedded.vstpreset": b"VST3 header " + b"com.vexasystems" + native(b"inner") + b" trailer",
        "short.vexapreset": SIGNATURE + struct.pack("<I", 100) + b"only a little",
        "late.vexapreset": b"x" + native(b"p"),
        "nothing.tfx": b"no preset in here",
    }
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1])
