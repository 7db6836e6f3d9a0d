#!/usr/bin/env python3
"""What the host lists of Ovrane: one class with three variants, the 99 host parameters
(ids 0 to 97 and the bypass, never the read-backs 99 to 104) with their names, kinds and
value texts at their defaults.

    ovrane_list_test.py VEXAHOST OVRANE.so
"""
import os
import re
import subprocess
import sys
import tempfile


def main():
    host, plugin = sys.argv[1], sys.argv[2]
    out = subprocess.run([host, "list", plugin], check=True, capture_output=True,
                         text=True).stdout
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    expect(out.count("class ") == 1 and "class 0: Ovrane" in out, "one class named Ovrane")
    expect("variants: 0 (1 in, 1 out) 1 (1 in, 2 out) 2 (2 in, 2 out)" in out,
           "three variants: mono, mono to stereo, stereo")
    expect("bypass parameter: 32766" in out, "the bypass is 32766")
    expect("parameters (99):" in out, "99 parameters listed")

    rows = {}
    for line in out.splitlines():
        m = re.match(r"\s+(\d+)  (.*?)\s*range (\S+) \.\. (\S+), default (\S+), (.*?), "
                     r"at default \"(.*)\"$", line)
        if m:
            rows[int(m.group(1))] = m.groups()[1:]
    expect(set(rows) == set(range(98)) | {32766},
           "ids 0 to 97 and 32766 listed, got %s" % sorted(set(rows) ^ (set(range(98)) | {32766})))

    # id: name, kind, text at the default
    cases = {
        0: ("Envelope Trigger Level", "automated, host type 12", "50.0 %"),
        1: ("Sub Octave Gain", "automated, host type 12", "100.0 %"),
        5: ("Filter 1 Cut Off", "automated, host type 12", "20.00 kHz"),
        6: ("Filter 1 Q-factor", "automated, host type 12", "50.0 %"),
        10: ("Master Volume", "automated, host type 12", "0.0 dB"),
        11: ("Envelope 1 Attack", "automated, host type 12", "1.00 s"),
        19: ("LFO 1 Freq", "automated, enumerated, host type 12", "Quarter Note"),
        21: ("LFO 1 Waveform", "automated, enumerated, host type 12", "Sine Wave"),
        26: ("Number of Pattern Steps", "automated, enumerated, host type 12", "16 Steps"),
        30: ("Pattern Stage 1", "automated, enumerated, host type 12", "Stage Off"),
        46: ("Sub Octave Modulator", "automated, enumerated, host type 12", "No Modulator"),
        55: ("Sub Octave Modulator Amount", "automated, host type 12", "0.0 %"),
        72: ("Amp Macro", "automated, enumerated, host type 12", "No Macro"),
        83: ("Input Routing", "automated, enumerated, host type 12", "To Output"),
        86: ("Filter 1 Routing", "automated, enumerated, host type 12", "No Routing"),
        88: ("Pan", "automated, host type 12", "0.0 %"),
        93: ("Stereo Width", "automated, host type 12", "100.0 %"),
        32766: ("Bypass", "automated, enumerated, host type 12", "Enabled"),
    }
    for pid, (name, kind, text) in cases.items():
        if pid not in rows:
            continue
        got = rows[pid]
        expect(got[0] == name, "%d named %r, not %r" % (pid, got[0], name))
        expect(got[4] == kind, "%d is %r, not %r" % (pid, got[4], kind))
        expect(got[5] == text, "%d reads %r at its default, not %r" % (pid, got[5], text))
    expect(rows.get(86, ("",) * 6)[2] == "3" and rows.get(87, ("",) * 6)[2] == "2",
           "the filter routings end at 3 and 2")

    # The bounds as listed are typed back as they stand: the cut-off's top, 2^14.2877..., must
    # not print rounded up past itself.
    with tempfile.TemporaryDirectory() as d:
        for pid in (5, 93):
            for bound in rows.get(pid, ("",) * 6)[1:3]:
                r = subprocess.run([host, "preset", "save", plugin, os.path.join(d, "b.vexapreset"),
                                    "--variant", "2", "--set", "%d=%s" % (pid, bound)],
                                   capture_output=True, text=True)
                expect(r.returncode == 0, "%d set to its listed bound %s: %s" %
                       (pid, bound, r.stderr.strip()))

    if failures:
        print("\n".join(failures))
        print(out)
        sys.exit(1)
    print("list ok")


if __name__ == "__main__":
    main()
