#!/usr/bin/env python3
"""The class-information record's byte form, read and written here with `struct` from its
layout alone, held against the bridge's writer and reader (ClassRecordTool).

1. The tool writes a record; this reader decodes it and must find what the tool reads back.
2. This writer makes records; the tool must read what this side expects: split parameter
   lists, a later id replacing an earlier one, state 2 as 1, identifier words derived again.
3. Records whose counts claim more than the bytes hold, or that end early, are refused.
Usage: class_record_test.py TOOL
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
MAGIC = 0xA68904F1
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values[0] if len(values) == 1 else values

    def text(self, keep=499):
        end = self.data.index(b"\0", self.at)
        raw = self.data[self.at:end]
        self.at = end + 1
        return raw[:keep].decode("utf-8")


def decode(data):
    """The record as its layout gives it, without any of the reader's rules."""
    r = Reader(data)
    record = {"length": r.take("i"), "classID": r.take("16s"), "version": r.take("q"),
              "sdkVersion": r.text(), "name": r.text(), "vendor": r.text(),
              "flags": list(r.take("4B")), "state": r.take("i"), "params": []}
    for _ in range(r.take("i")):
        p = {"id": r.take("i"), "stepCount": r.take("i"), "unitId": r.take("i"),
             "flags": r.take("i"), "shortTitle": r.text(), "value": r.take("d"),
             "canAutomate": r.take("B") != 0, "title": r.text(), "units": r.text()}
        p["valueStrings"] = [r.text() for _ in range(r.take("h"))]
        check(r.take("I") == MAGIC, "parameter magic")
        record["params"].append(p)
    record["channelFormats"] = []
    for _ in range(r.take("i")):
        record["channelFormats"].append(list(r.take("iiiiqq")))
        check(r.take("I") == MAGIC, "channel format magic")
    record["lengthEnd"] = r.at
    check(r.take("I") == MAGIC, "record magic")
    check(r.at == len(data), "record ends with its magic")
    return record


def fletcher32(half):
    s1 = s2 = 0
    for (unit,) in struct.iter_unpack("<H", half):
        s1 += unit
        s2 += s1
    return ((s2 % 65535) << 16) | (s1 % 65535)


def id_words(cid):
    if cid[0:2] == b"VS" and cid[2:3] in (b"T", b"E"):
        return struct.unpack(">I", cid[3:7])[0], 0x56535433, True
    return fletcher32(cid[:8]), fletcher32(cid[8:]), False


def id_text(cid):
    a, b, c = struct.unpack("<IHH", cid[:8])
    return "%08X%04X%04X" % (a, b, c) + cid[8:].hex().upper()


def expected(record):
    """What a reader of the record must hold, by the record's rules."""
    word1, word2, wrapped = id_words(record["classID"])
    inside, outside, bypass = {}, {}, None
    for p in record["params"]:
        p = {k: v for k, v in p.items() if k != "count"}
        (inside if 0.0 <= p["value"] <= 1.0 else outside)[p["id"]] = p
        if p["flags"] & 0x10000:
            bypass = p["id"]
    return {"name": record["name"], "vendor": record["vendor"],
            "sdkVersion": record["sdkVersion"], "idWord1": word1, "idWord2": word2,
            "wrappedVST2": wrapped, "classID": id_text(record["classID"]),
            "version": record["version"], "state": 1 if record["state"] == 2 else record["state"],
            "flags": [1 if f else 0 for f in record["flags"]],
            "params": [inside[k] for k in sorted(inside)],
            "paramsOutOfRange": [outside[k] for k in sorted(outside)],
            "hasBypass": bypass is not None, "bypassID": bypass if bypass is not None else 0,
            "channelFormats": record["channelFormats"]}


def same(a, b):
    if isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b):
        return True
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def tool(*args):
    out = subprocess.run([TOOL, *args], check=True, capture_output=True)
    return json.loads(out.stdout) if out.stdout else None


def text(value):
    return value.encode("utf-8") + b"\0"


def encode(record, param_count=None, format_count=None):
    """The record in its byte form, from its layout alone."""
    body = record["classID"] + struct.pack("<q", record["version"])
    body += text(record["sdkVersion"]) + text(record["name"]) + text(record["vendor"])
    body += struct.pack("<4Bi", *record["flags"], record["state"])
    params = record["params"]
    body += struct.pack("<i", len(params) if param_count is None else param_count)
    for p in params:
        body += struct.pack("<iiii", p["id"], p["stepCount"], p["unitId"], p["flags"])
        body += text(p["shortTitle"]) + struct.pack("<dB", p["value"], p["canAutomate"])
        body += text(p["title"]) + text(p["units"])
        strings = p["valueStrings"]
        body += struct.pack("<h", p.get("count", len(strings)))
        body += b"".join(text(s) for s in strings) + struct.pack("<I", MAGIC)
    formats = record["channelFormats"]
    body += struct.pack("<i", len(formats) if format_count is None else format_count)
    for f in formats:
        body += struct.pack("<iiiiqqI", *f, MAGIC)
    return struct.pack("<i", 4 + len(body)) + body + struct.pack("<I", MAGIC)


def param(pid, value, flags=0, steps=0, strings=(), **extra):
    p = {"id": pid, "stepCount": steps, "unitId": pid + 100, "flags": flags,
         "shortTitle": "s%d" % pid, "value": value, "canAutomate": bool(flags & 1),
         "title": "Titel \u00fc%d" % pid, "units": "ms", "valueStrings": list(strings)}
    p.update(extra)
    return p


def main():
    folder = tempfile.mkdtemp(prefix="class-record-")
    path = os.path.join(folder, "record.bin")

    # 1. The bridge writes, this side reads.
    tool("write", path)
    with open(path, "rb") as f:
        data = f.read()
    record = decode(data)
    check(record["length"] == record["lengthEnd"], "length counts up to the last channel format")
    check(record["vendor"] == "v" * 499, "a 600-byte vendor is written as 499 bytes")
    check([p["id"] for p in record["params"]] == [-4, 3, 12, -40, 40],
          "in-range parameters first, each list by id")
    got = tool("read", path)
    check(same(expected(record), got), "the bridge reads back what the layout holds")

    # 2. This side writes, the bridge reads.
    mine = {"classID": b"VSEwxyz" + bytes(range(9)), "version": 77, "sdkVersion": "VST 3.7",
            "name": "N\u00e4me", "vendor": "Vendor", "flags": [0, 1, 0, 1], "state": 2,
            "params": [param(9, 0.5, flags=0x10001), param(2, 0.25, 8, 2, ["x", "y", "z"]),
                       param(9, 0.75, title="later"), param(5, -1.0),
                       param(6, 0.0, 8, 3, count=-1, units="u" * 700)],
            "channelFormats": [[20, 12, 12, 7, 0x6F03F, 0x6F03F]]}
    with open(path, "wb") as f:
        f.write(encode(mine))
    got = tool("read", path)
    want = expected(mine)
    # The later record of id 9 replaced the bypass, but the bypass was still seen; a negative
    # count of texts reads none; the units are kept to 499 bytes.
    six = next(p for p in want["params"] if p["id"] == 6)
    six["units"] = "u" * 499
    check(same(want, got), "the bridge reads a record written from the layout")
    check(got["idWord1"] == struct.unpack(">I", b"wxyz")[0], "a wrapped id keeps its VST 2 id")

    mine["classID"] = bytes(range(0x30, 0x40))
    with open(path, "wb") as f:
        f.write(encode(mine))
    got = tool("read", path)
    check((got["idWord1"], got["idWord2"]) == id_words(mine["classID"])[:2],
          "Fletcher-32 words of each half")

    # 3. Counts beyond the bytes, and records cut short, are refused.
    for what, blob in [("2^31-1 channel formats", encode(mine, format_count=2**31 - 1)),
                       ("2 channel formats for 1", encode(mine, format_count=2)),
                       ("2^31-1 parameters", encode(mine, param_count=2**31 - 1)),
                       ("negative parameters", encode(mine, param_count=-1)),
                       ("a cut record", encode(mine)[:-5])]:
        with open(path, "wb") as f:
            f.write(blob)
        check(tool("read", path) == {"refused": 13}, what + " refused")

    print("%d failure(s)" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
