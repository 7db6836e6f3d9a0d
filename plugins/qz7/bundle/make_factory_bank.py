#!/usr/bin/env python3
"""QZ7's factory bank: our own sounds, described here by property number and written through
the synth's definition (the qz7_factory_bank tool) into the data folder's "QZ7.patches".

  make_factory_bank.py write TOOL DATA   (re)writes DATA/QZ7.patches
  make_factory_bank.py check TOOL DATA   every patch is well-formed gzip XML (zcat, xmllint)
                                         and reads back as the settings it was written from
"""
import os
import shutil
import subprocess
import sys

# Property numbers of the settings the sounds change.
OSC = [1000, 1020, 1040]          # + 0 waveform, 3 pitch (cents), 5 symmetry, 6 gain, 7 pan,
                                  #   8 enable, 9 wavetable, 1 wavetable position
FILTER = [1200, 1210]             # + 0 mode, 1 order, 3 frequency (cents), 4 resonance
ENV = [1300, 1310, 1320, 1330]    # + 2 attack, 3 decay, 4 sustain, 6 release (ms)
SAW, RECT, WAVETABLE, BL_WAVETABLE, WHITE = 1, 2, 7, 8, 5
AUTHOR = 'VEXA sound design'


def osc(n, wave, gain, pitch=0, sym=None, pan=None, table=None, position=None):
    s = {OSC[n] + 8: 1, OSC[n] + 0: wave, OSC[n] + 6: gain, OSC[n] + 3: pitch}
    if sym is not None:
        s[OSC[n] + 5] = sym
    if pan is not None:
        s[OSC[n] + 7] = pan
    if table is not None:
        s[OSC[n] + 9] = table
    if position is not None:
        s[OSC[n] + 1] = position
    return s


def amp(attack, decay, sustain, release):
    e = ENV[0]
    return {e + 2: attack, e + 3: decay, e + 4: sustain, e + 6: release}


def lowpass(freq, resonance, order=2, n=0):
    return {FILTER[n] + 0: 0, FILTER[n] + 1: order, FILTER[n] + 3: freq, FILTER[n] + 4: resonance}


def sound(name, comment, keywords, *parts):
    settings = {}
    for part in parts:
        settings.update(part)
    return {'name': name, 'comment': comment, 'keywords': keywords, 'settings': settings}


def banks():
    basics = [
        sound('Warm Saw Lead', 'Two detuned saws, a closing low-pass.', 'lead;mono',
              osc(0, SAW, 0.75, pitch=-7), osc(1, SAW, 0.75, pitch=7), lowpass(2400, 0.25),
              amp(5, 400, 0.75, 250), {9: 0, 11: 1, 13: 0.125}),
        sound('Square Bass', 'Rectangle an octave down, short and round.', 'bass',
              osc(0, RECT, 1, pitch=-1200, sym=0.5), lowpass(1200, 0.375, order=4),
              amp(1, 250, 0.5, 80), {9: 0}),
        sound('Soft Pad', 'Slow saws, chorus and a long reverb.', 'pad;wide',
              osc(0, SAW, 0.5, pan=0.25), osc(1, SAW, 0.5, pitch=5, pan=0.75),
              lowpass(3600, 0.125), amp(1200, 2000, 0.875, 3000),
              {1900: 1, 1917: 0, 1905: 1, 1918: 1, 1937: 6000, 1939: 0.375}),
        sound('Glass Bells', 'A bright wavetable over a fifth, a shimmering tail.', 'bell;keys',
              osc(0, BL_WAVETABLE, 0.75, table=3, position=0.25),
              osc(1, BL_WAVETABLE, 0.5, pitch=1900, table=3, position=0.75),
              amp(1, 1500, 0, 2500), {1905: 1, 1918: 1, 1937: 4000, 1939: 0.25}),
        sound('Pulse Arp', 'Narrow pulses through the arpeggiator.', 'arp;sequence',
              osc(0, RECT, 0.75, sym=0.25), lowpass(4800, 0.5), amp(1, 180, 0.25, 120),
              {15: 1, 18: 9, 21: 1, 22: 2}),
        sound('Vowel Choir', 'The formant table swept by its position.', 'pad;voice',
              osc(0, BL_WAVETABLE, 0.75, table=1, position=0.5), amp(600, 1000, 0.75, 1800),
              {1900: 1, 1917: 0, 1904: 0.375}),
    ]
    textures = [
        sound('Noise Wind', 'Filtered noise with a phaser.', 'fx;noise',
              osc(0, WHITE, 0.5), lowpass(1800, 0.625), amp(2000, 3000, 1, 4000),
              {1900: 1, 1917: 2, 1924: 0.875}),
        sound('Gated Sweep', 'A harmonic sweep chopped by the pattern gate.', 'rhythmic;fx',
              osc(0, WAVETABLE, 0.75, table=2, position=0.5), amp(10, 500, 1, 400),
              {1927: 1, 1932: 0x5A5A, 1929: 9}),
        sound('Pulse Strings', 'Pulse width table, slow attack, wide reverb.', 'strings;pad',
              osc(0, BL_WAVETABLE, 0.5, table=4, position=0.25, pan=0.375),
              osc(1, BL_WAVETABLE, 0.5, pitch=12, table=4, position=0.75, pan=0.625),
              lowpass(6000, 0.125), amp(400, 800, 0.875, 1200),
              {1905: 1, 1918: 1, 1937: 3500, 1939: 0.25}),
    ]
    return [(1, 'Factory Basics', basics), (2, 'Factory Textures', textures)]


def description():
    lines = []
    for number, name, sounds in banks():
        lines.append('bank %d %s' % (number, name))
        for program, s in enumerate(sounds):
            lines += ['program %d %s' % (program, s['name']), 'author ' + AUTHOR,
                      'comment ' + s['comment'], 'keywords ' + s['keywords']]
            lines += ['set %d %s' % (k, repr(float(v))) for k, v in sorted(s['settings'].items())]
    return '\n'.join(lines) + '\n'


def write(tool, data):
    folder = os.path.join(data, 'QZ7.patches')
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([tool, 'write', data], input=description().encode(), check=True)


def check(tool, data):
    folder = os.path.join(data, 'QZ7.patches')
    subprocess.run(['xmllint', '--noout', os.path.join(folder, 'banknames.xml')], check=True)
    count = 0
    for number, _, sounds in banks():
        for program, s in enumerate(sounds):
            path = os.path.join(folder, str(number), str(program))
            xml = subprocess.run(['zcat', path], check=True, capture_output=True).stdout
            subprocess.run(['xmllint', '--noout', '-'], input=xml, check=True)
            out = subprocess.run([tool, 'dump', data, path], check=True,
                                 capture_output=True, text=True).stdout.splitlines()
            assert out[0] == 'name ' + s['name'], (path, out[0])
            values = {}
            for line in out[1:]:
                key, value, low, high = line.split()
                values[int(key)] = (float(value), float(low), float(high))
            for key, want in s['settings'].items():
                got, low, high = values[key]
                # The value grid and six significant digits in the document.
                tolerance = 2e-6 * (high - low) + 1e-5 * abs(want)
                assert abs(got - want) <= tolerance, (path, key, want, got)
            count += 1
    print('%d factory patches checked' % count)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ('write', 'check'):
        sys.exit(__doc__)
    (write if sys.argv[1] == 'write' else check)(sys.argv[2], sys.argv[3])


if __name__ == '__main__':
    main()
