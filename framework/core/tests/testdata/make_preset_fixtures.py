#!/usr/bin/env python3
"""Writes preset fixtures and a corpus of damaged files, independently of the C++ code.

Usage: make_preset_fixtures.py OUTPUT_DIR

The test product has product code 'TstP', maker 'Vexa', preset sub-code 0 and these
settings: 1 raw double (host type -1), 2 int16 (type 1), 3 double (type 12), 4 text number
(type 11), 5 raw bytes (non-scalar, type -1), 6 text (non-scalar, type 0), bypass 32766.
"""
import os
import struct
import sys

SIGNATURE = b"com.vexasystems.preset"
assert len(SIGNATURE) == 22
TAG = 0x7C970F1A


def fourcc(text):
    return struct.unpack(">I", text.encode("ascii"))[0]


PRODUCT = fourcc("TstP")
OTHER = fourcc("Othr")
MAKER = fourcc("Vexa")
BNRY = fourcc("bnry")


# ---- native presets (little-endian)

def payload(records, product=PRODUCT, subcode=0):
    body = b"".join(struct.pack("<Ii", pid, len(data)) + data for pid, data in records)
    return struct.pack("<IIIIi", BNRY, 1, product, subcode, len(body)) + body


def native(pl):
    return SIGNATURE + struct.pack("<i", len(pl)) + pl


def d(x):
    return struct.pack("<d", x)


# ---- host presets (big-endian)

def block(kind, body, a=0, b=0):
    return struct.pack(">IiHHI", TAG, kind, a, b, len(body)) + body


def setting(pid, value, flag=0, declared_length=None):
    length = len(value) if declared_length is None else declared_length
    return struct.pack(">BIi", flag, pid, length) + value


def effect(settings, maker=MAKER, product=PRODUCT, effect_type=8):
    data = struct.pack(">II", 0, 0) + struct.pack(">h", len(settings)) + b"".join(settings) + b"\0\0"
    return block(1, struct.pack(">hIII", effect_type, maker, product, 0) + data)


OUR_SETTINGS = [
    setting(1, d(0.25)),                                    # raw little-endian double
    setting(2, b"\xFF\xFE", declared_length=2),             # int16 -2
    setting(77, b"12345"),                                  # unknown id, skipped by length
    setting(0, d(1.0), flag=1),                             # the bypass parameter
    setting(9, b"abc", flag=1),                             # flagged, other id: skipped
    setting(3, struct.pack(">d", -3.5)),                    # big-endian double
    setting(4, b"0.5\0"),                                   # text number
    setting(5, b"\x01\x02\x03"),                            # raw non-scalar bytes
    setting(6, "h\u00e9llo".encode("utf-8") + b"\0"),       # text non-scalar
]


def other_effect():
    return effect([setting(1, d(99.0))], product=OTHER)


def host_v1(effects):
    return struct.pack(">hh", 1, len(effects)) + b"".join(effects)


def host_v2(effects, a=1, b=1, count=None):
    count = len(effects) if count is None else count
    multi = block(1, struct.pack(">h", count) + b"\0\0" + struct.pack(">III", 0, 0, 0), a, b)
    junk = block(3, b"whatever is in here")
    entries = b"".join(block(2, b"skip me") + e for e in effects)
    return struct.pack(">hhhI", 2, 0, 0, 0) + junk + multi + entries


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def corpus_variants(data, length_offsets):
    """Truncations, and each length field made negative, huge and just past the end."""
    out = []
    for cut in sorted({0, 1, 2, len(data) // 3, len(data) // 2, len(data) - 1}):
        if 0 <= cut < len(data):
            out.append(("trunc%d" % cut, data[:cut]))
    for off, endian in length_offsets:
        for label, value in (("neg", -1), ("min", -0x80000000), ("huge", 0x7FFFFFFF), ("past", len(data))):
            fmt = endian + "i"
            out.append(("%s%d" % (label, off), data[:off] + struct.pack(fmt, value) + data[off + 4:]))
    return out


def main():
    out = sys.argv[1]
    presets = os.path.join(out, "presets")
    first = payload([(1, d(0.75)), (2, d(-1.0)), (5, b"\xAA\xBB"), (1, d(0.5)), (4242, d(7.0))])
    second = payload([(1, d(0.125))])
    write(presets, "Native.vexapreset", native(first))
    write(presets, "Shifted.vexapreset", b"xx" + native(first))
    write(presets, "Shifted.vstpreset", b"xx" + native(first))
    # A byte equal to the signature's first byte directly before it, two presets: the first wins.
    write(presets, "Embedded.vstpreset", b"VST3\0\0junk c" + native(first) + b"tail" + native(second))
    write(presets, "Embedded.vst3preset", b"c" + native(second) + native(first))
    write(presets, "NATIVE.VEXAPRESET", native(first))
    write(presets, "Other.vexapreset", native(payload([(1, d(2.0))], product=OTHER)))
    write(presets, "Empty.vexapreset", native(b""))
    write(presets, "HostV1.preset", host_v1([other_effect(), effect(OUR_SETTINGS)]))
    write(presets, "HostV1Other.preset", host_v1([other_effect()]))
    write(presets, "HostV2", host_v2([other_effect(), effect(OUR_SETTINGS)]))
    write(presets, "HostV2BadA.preset", host_v2([effect(OUR_SETTINGS)], a=2))
    write(presets, "HostV3.preset", struct.pack(">hh", 3, 1) + effect(OUR_SETTINGS))
    # For the framework's own test product ('Test'): two raw doubles and the flagged bypass.
    write(presets, "TestProduct.preset",
          host_v1([other_effect(), effect([setting(1, d(1.5)), setting(3, d(-0.25)),
                                           setting(0, b"\x01", flag=1)], product=fourcc("Test"))]))
    write(presets, "LongText.preset",
          host_v1([effect([setting(6, b"x" * 9000 + b"\0"), setting(1, d(4.0))])]))

    # Fuzz corpus: valid inputs and their damaged forms.
    corpus = os.path.join(out, "corpus")
    nat = native(first)
    for name, data in [("valid", nat)] + corpus_variants(nat, [(22, "<"), (26 + 16, "<"), (26 + 24, "<")]):
        write(os.path.join(corpus, "native"), name + ".bin", data)
    for name, data in [("valid", first)] + corpus_variants(first, [(16, "<"), (24, "<"), (40, "<")]):
        write(os.path.join(corpus, "payload"), name + ".bin", data)
    v1 = host_v1([other_effect(), effect(OUR_SETTINGS)])
    v2 = host_v2([effect(OUR_SETTINGS)])
    # Offsets of length fields: the first block's length (12 + 4), the first setting's V.
    v1_offsets = [(4 + 12, ">"), (4 + 16 + 14 + 8 + 2 + 5, ">"), (len(v1) - 20, ">")]
    v2_offsets = [(10 + 12, ">"), (10 + 16 + 19 + 12, ">")]
    for name, data in [("v1", v1)] + corpus_variants(v1, v1_offsets):
        write(os.path.join(corpus, "host"), "v1-" + name + ".bin", data)
    for name, data in [("v2", v2)] + corpus_variants(v2, v2_offsets):
        write(os.path.join(corpus, "host"), "v2-" + name + ".bin", data)


if __name__ == "__main__":
    main()
