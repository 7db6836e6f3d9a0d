#!/usr/bin/env python3
"""vexahost render under the real-time watch: after its first block the audio thread makes no
heap, lock or file call, whatever the render asks of the host (small blocks, automation inside
blocks, MIDI, transport changes, the bypass switch). Usage: vexahost_realtime_test.py VEXAHOST
LIBDIR WATCH.so"""
import os
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

HOST, LIB, WATCH = sys.argv[1], Path(sys.argv[2]), sys.argv[3]
ROOT = Path(tempfile.mkdtemp(prefix="vexahost-rt-"))


def write_wav(path, channels, seconds, rate=48000):
    """A 16-bit PCM sine, written here rather than by the host."""
    import math
    frames = int(seconds * rate)
    data = bytearray()
    for i in range(frames):
        v = int(12000 * math.sin(2 * math.pi * 220 * i / rate))
        data += struct.pack("<h", v) * channels
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * 2 * channels, 2 * channels, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + \
        struct.pack("<I", len(data)) + bytes(data)
    path.write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_midi(path):
    """Notes every eighth at 120 beats per minute, 480 ticks a beat, with a controller each."""
    def vlq(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append(0x80 | (n & 0x7F))
            n >>= 7
        return bytes(reversed(out))
    ev = b""
    for k in range(12):
        key = 48 + (k * 7) % 24
        ev += vlq(0) + bytes([0x90, key, 100]) + vlq(80) + bytes([0xB0, 1, key])
        ev += vlq(160) + bytes([0x80, key, 0])
    ev += vlq(0) + b"\xff\x2f\x00"
    path.write_bytes(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
                     struct.pack(">I", len(ev)) + ev)


mono, stereo, notes = ROOT / "mono.wav", ROOT / "stereo.wav", ROOT / "notes.mid"
write_wav(mono, 1, 1.5)
write_wav(stereo, 2, 1.5)
write_midi(notes)
test = str(LIB / "VexaTestProduct.so")
ovrane = LIB / "Ovrane.so"

# (what, arguments after "render PLUGIN")
CASES = [
    ("blocks of 512", [test, "--in", mono]),
    ("blocks of 1", [test, "--in", mono, "--block", "1"]),
    ("blocks of 4096, stereo", [test, "--in", stereo, "--block", "4096"]),
    ("automation inside blocks", [test, "--in", mono, "--block", "64", "--automate",
                                  "1:0.01=0.5,0.0133=1.5,0.5=0.25,1.2=2", "--automate",
                                  "4:0.002=7,0.9=1"]),
    ("MIDI with the transport stopped and started", [test, "--in", mono, "--variant", "2",
                                                     "--block", "128", "--midi", notes,
                                                     "--transport", "play,stop@0.4,play@0.9"]),
    ("the bypass switch", [test, "--in", stereo, "--set", "32766=1"]),
]
if ovrane.exists():
    CASES.append(("Ovrane at 90 beats per minute with automation",
                  [str(ovrane), "--in", stereo, "--block", "96", "--tempo", "90", "--transport",
                   "play,stop@1", "--automate", "19:0=2,0.6=7", "--automate", "5:0.3=10"]))

failures = 0
for what, args in CASES:
    report = ROOT / "report.txt"
    if report.exists():
        report.unlink()
    env = dict(os.environ, LD_PRELOAD=WATCH, VEXA_RTWATCH_REPORT=str(report))
    env["ASAN_OPTIONS"] = "verify_asan_link_order=0:alloc_dealloc_mismatch=0"
    out = ROOT / "out.wav"
    p = subprocess.run([HOST, "render", *map(str, args), "--out", str(out)],
                       capture_output=True, text=True, env=env, timeout=300)
    problem = None
    line = report.read_text().strip().splitlines()[-1] if report.exists() else ""
    if p.returncode != 0:
        problem = f"exit {p.returncode}: {p.stderr.strip()[:400]}"
    elif not line:
        problem = "the watch left no report"
    else:
        # "rtwatch pid N: B blocks; first block: ...; later blocks: alloc A free F lock L io I; ..."
        blocks = int(line.split(":")[1].split()[0])
        later = line.split("later blocks:")[1].split(";")[0].split()
        counts = dict(zip(later[0::2], map(int, later[1::2])))
        if blocks < 2:
            problem = f"the audio thread rendered {blocks} blocks: {line}"
        elif any(counts.values()):
            problem = f"the audio thread after its first block: {line}"
    if problem:
        failures += 1
        print(f"FAIL: {what}: {problem}")
    else:
        print(f"ok: {what}: {line}")
sys.exit(1 if failures else 0)
