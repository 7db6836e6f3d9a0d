#!/usr/bin/env python3
"""The engine's MIDI input against mido.

usage: midi_oracle_test.py PROBE

Every event is written with mido (mido.Message(...).bytes()); the messages expected are those
mido reads back from the event's bytes. The engine then gets the same bytes with real-time
bytes (clock, active sensing) put inside the messages, after the status byte and between data
bytes. A model here, written from the documented meanings (14-bit pairs, bank select, RPN 0 to
2, NRPN, learn, built-in controllers), turns mido's messages into the calls and value changes
that PROBE must print for each event.
"""
import subprocess
import sys

import mido

from oracle_checks import check, exit_status

PROBE = sys.argv[1]
RATE = 44100.0
CLOCK = mido.Message("clock").bytes()[0]
SENSING = mido.Message("active_sensing").bytes()[0]


def msg(kind, **kw):
    return mido.Message(kind, **kw)


class Model:
    """What the engine keeps of MIDI: performance values, 14-bit controllers, bank and
    parameter-number state, the learn map."""

    def __init__(self):
        self.perf = dict(bend=0.0, rangeup=100.0, rangedown=100.0, tuning=0.0, chanpress=0.0,
                         sustain=0.0, sostenuto=0.0, legato=0.0, porta=0.0, glide=0.0, poly=1.0)
        self.keypress = [0.0] * 128
        self.ctl = [0.0] * 120
        self.c14 = [0] * 32
        self.bank_state = 0
        self.bank = 0
        self.mode = None
        self.rpn = {}
        self.nrpn = {}
        self.coarse = 0.0
        self.fine = 0.0
        self.porta_source = None
        self.learn = None
        self.learned = {}  # controller -> parameter

    def snapshot(self):
        return dict(self.perf), list(self.keypress), list(self.ctl)

    def set_tuning(self):
        self.perf["tuning"] = self.coarse + self.fine

    def rpn_entry(self, number, value):
        if number == 0:
            cents = (value >> 7) * 100 + (value & 0x7F)
            self.perf["rangeup"] = self.perf["rangedown"] = float(cents)
        elif number == 1:
            self.fine = (value - 8192) / 81.92
            self.set_tuning()
        elif number == 2:
            self.coarse = ((value >> 7) - 64) * 100.0
            self.set_tuning()

    def control(self, cc, value, out):
        if cc < 64:
            low = cc >= 32
            n = cc - 32 if low else cc
            if low:
                self.c14[n] = (self.c14[n] & 0x3F80) | value
            else:
                self.c14[n] = 0x3FFF if (value == 127 and n != 0) else value << 7
            if n == 0:
                self.bank_state |= 1 if low else 2
                return
            self.bank_state = 0
            if n == 6 and self.mode == "rpn" and len(self.rpn) == 2:
                self.rpn_entry(self.rpn["msb"] << 7 | self.rpn["lsb"], self.c14[6])
                return
            if n == 6 and self.mode == "nrpn" and len(self.nrpn) == 2:
                out.append(("param", self.nrpn["msb"] << 7 | self.nrpn["lsb"], self.c14[6] / 16383))
                return
            v = self.c14[n] / 16383
            cc = n
        else:
            self.bank_state = 0
            if cc == 84:
                self.porta_source = value
                return
            if cc in (96, 97, 121, 122, 124, 125):
                return
            if cc in (98, 99):
                self.mode = "nrpn"
                self.nrpn["lsb" if cc == 98 else "msb"] = value
                return
            if cc in (100, 101):
                self.mode = "rpn"
                self.rpn["lsb" if cc == 100 else "msb"] = value
                return
            if cc in (120, 123):
                out.append(("reset",) if cc == 120 else ("releaseall",))
                return
            if cc in (126, 127):
                self.perf["poly"] = 1.0 if cc == 127 else 0.0
                return
            v = value / 127
        if self.learn is not None:
            self.learned = {c: p for c, p in self.learned.items() if p != self.learn}
            self.learned[cc] = self.learn
            self.learn = None
        if cc in self.learned:
            out.append(("param", self.learned[cc], v))
        self.ctl[cc] = v
        names = {64: "sustain", 65: "porta", 66: "sostenuto", 68: "legato"}
        if cc == 5:
            self.perf["glide"] = v * RATE
        elif cc in names:
            self.perf[names[cc]] = 1.0 if v >= 0.5 else 0.0

    def message(self, m, out):
        if not hasattr(m, "channel"):
            return
        if m.channel != 0:
            d = m.bytes()[1:] + [0, 0]
            out.append(("other", m.channel, m.bytes()[0] & 0xF0, d[0], d[1]))
            return
        if m.type == "note_on" and m.velocity > 0:
            if self.porta_source is not None and self.porta_source < 128:
                out.append(("glide", self.porta_source, m.note, m.velocity / 127))
            else:
                out.append(("on", m.note, m.velocity / 127))
            self.porta_source = None
        elif m.type == "note_on":
            out.append(("off", m.note, 64 / 127))
        elif m.type == "note_off":
            out.append(("off", m.note, m.velocity / 127))
        elif m.type == "pitchwheel":
            self.perf["bend"] = (m.pitch + 8192) / 8191.5 - 1
        elif m.type == "polytouch":
            self.keypress[m.note] = m.value / 127
        elif m.type == "aftertouch":
            self.perf["chanpress"] = m.value / 127
        elif m.type == "program_change":
            if self.bank_state == 3:
                self.bank_state = 0
                self.bank = self.c14[0]
            out.append(("program", self.bank, m.program))
        elif m.type == "control_change":
            self.control(m.control, m.value, out)

    def expected(self, ms):
        before = self.snapshot()
        out = []
        for m in ms:
            if m.type == "sysex":
                break  # the walk ends at a system-exclusive message
            self.message(m, out)
        perf, keys, ctl = before
        for name in ("bend", "rangeup", "rangedown", "tuning", "chanpress"):
            if perf[name] != self.perf[name]:
                out.append((name, self.perf[name]))
        out += [("keypress", k, self.keypress[k]) for k in range(128) if keys[k] != self.keypress[k]]
        out += [("ctl", c, self.ctl[c]) for c in range(120) if ctl[c] != self.ctl[c]]
        for name in ("sustain", "sostenuto", "legato", "porta", "glide", "poly"):
            if perf[name] != self.perf[name]:
                out.append((name, self.perf[name]))
        return out


def with_real_time(messages):
    """The messages' bytes with a real-time byte after every status byte and before every
    last data byte of a three-byte message."""
    stream = []
    for i, m in enumerate(messages):
        b = m.bytes()
        if m.type == "sysex" or not hasattr(m, "channel"):
            stream += b
            continue
        rt = CLOCK if i % 2 == 0 else SENSING
        stream += [b[0], rt] + b[1:-1] + ([rt] if len(b) == 3 else []) + b[-1:]
    return stream


def cc(n, v, ch=0):
    return msg("control_change", control=n, value=v, channel=ch)


EVENTS = [
    [msg("note_on", note=60, velocity=100)],
    [msg("note_on", note=60, velocity=0)],
    [msg("note_off", note=61, velocity=33)],
    [msg("pitchwheel", pitch=8191), msg("pitchwheel", pitch=-8192)],
    [msg("pitchwheel", pitch=0)],
    [msg("pitchwheel", pitch=1234)],
    [msg("polytouch", note=127, value=90), msg("aftertouch", value=17)],
    # 14-bit pairs: MSB alone, 127 as full scale, then LSBs.
    [cc(7, 127)], [cc(7, 64)], [cc(39, 127)], [cc(1, 3), cc(33, 99)], [cc(31, 127), cc(63, 0)],
    # Bank select by both halves, then a program; another controller in between cancels it.
    [cc(32, 5), cc(0, 2), msg("program_change", program=9)],
    [cc(0, 3), cc(7, 1), msg("program_change", program=10)],
    [cc(0, 1), cc(32, 1), msg("program_change", program=127)],
    # RPN 0 (bend range), 2 (coarse), 1 (fine); data entry MSB then LSB.
    [cc(101, 0), cc(100, 0), cc(6, 2), cc(38, 50)],
    [cc(101, 0), cc(100, 2), cc(6, 65)],
    [cc(101, 0), cc(100, 1), cc(6, 72), cc(38, 0)],
    [cc(101, 0), cc(100, 2), cc(6, 64)],
    # NRPN 0x1234 = 2356 ... data entry sets that parameter normalized.
    [cc(99, 0x12), cc(98, 0x34), cc(6, 100), cc(38, 5)],
    # Built-in controllers.
    [cc(64, 127), cc(66, 64), cc(68, 10), cc(65, 80), cc(5, 30)],
    [cc(64, 0), cc(126, 0)], [cc(127, 0), cc(120, 0), cc(123, 0), cc(121, 0), cc(96, 1)],
    [cc(119, 77), cc(102, 1)],
    # Portamento source: the next note glides, the one after does not.
    [cc(84, 60), msg("note_on", note=64, velocity=90)],
    [msg("note_on", note=65, velocity=90)],
    # Second channel: only passed on.
    [msg("note_on", note=62, velocity=70, channel=1), msg("note_off", note=64, velocity=5, channel=1),
     msg("note_on", note=60, velocity=0, channel=1), cc(7, 3, ch=1)],
    # A system-exclusive message ends the event; one at the start drops it.
    [msg("note_on", note=70, velocity=1), msg("sysex", data=[1, 2, 3]),
     msg("note_on", note=71, velocity=1)],
    [msg("sysex", data=[4]), msg("note_on", note=72, velocity=1)],
    # System common messages are stepped over.
    [msg("songpos", pos=300), msg("song_select", song=3), msg("tune_request"),
     msg("note_off", note=73, velocity=2)],
]
LEARN = [("learn", 1000), [cc(11, 64)], [cc(11, 127)], ("learn", 1000), [cc(12, 10)],
         [cc(11, 5)], [cc(12, 20)], ("learn", 2000), [cc(12, 30)], [cc(12, 40)]]


def main():
    model = Model()
    lines, expected = [], []
    for e in EVENTS + LEARN:
        if isinstance(e, tuple):
            lines.append(f"learn {e[1]}")
            model.learn = e[1]
            expected.append([])
            continue
        clean = [b for m in e for b in m.bytes()]
        parser = mido.Parser()
        parser.feed(clean)
        read = list(parser)
        check([m.bytes() for m in read] == [m.bytes() for m in e], f"mido reads back {e}")
        lines.append(" ".join(f"{b:02x}" for b in with_real_time(read)))
        expected.append(model.expected(read))

    run = subprocess.run([PROBE], input="\n".join(lines) + "\n", capture_output=True, text=True,
                         timeout=300)
    check(run.returncode == 0, f"probe exit {run.returncode}: {run.stderr[-2000:]}")
    got, cur = [], []
    for line in run.stdout.splitlines():
        if line == "end":
            got.append(cur)
            cur = []
        else:
            cur.append(line.split())
    check(len(got) == len(expected), f"{len(got)} events answered, {len(expected)} sent")
    for i, (g, x) in enumerate(zip(got, expected)):
        same = len(g) == len(x) and all(
            len(a) == len(b) and a[0] == b[0] and
            all(abs(float(p) - float(q)) <= 1e-5 * max(1.0, abs(float(q))) for p, q in zip(a[1:], b[1:]))
            for a, b in zip(g, x))
        check(same, f"event {i} ({lines[i]}): engine {g}, expected {x}")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
