#!/usr/bin/env python3
"""Writes QZ7's ".wavetable" files: a RIFF (or big-endian RIFX) WAVE file with a "Ve2w" chunk
(level count L, frames per level F, cycle length C, then L single-precision limits: the phase
increments from which the oscillator leaves each level).

  make_wavetables.py factory OUTDIR    the factory set, band-limited by additive synthesis
  make_wavetables.py fixtures OUTDIR   the test files: sox writes the samples in every size and
                                       byte order, the script adds the "Ve2w" chunk; sox's own
                                       float reading of each file is written beside it (.f32)
                                       as the tests' oracle; then files that must be refused
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np


# ---- the file layout

def chunk(big, ident, payload):
    return ident + struct.pack('>I' if big else '<I', len(payload)) + payload


def ve2w(big, levels, frames, cycle, limits, count=None):
    e = '>' if big else '<'
    n = levels if count is None else count
    return struct.pack(e + 'III', n, frames, cycle) + struct.pack(e + '%df' % len(limits), *limits)


def fmt_payload(big, channels, bits, block_align, rate=44100):
    e = '>' if big else '<'
    return struct.pack(e + 'HHIIHH', 1, channels, rate, rate * block_align, block_align, bits)


def riff(big, chunks):
    body = b'WAVE' + b''.join(chunks)
    return (b'RIFX' if big else b'RIFF') + struct.pack('>I' if big else '<I', len(body)) + body


def split_chunks(data):
    """sox's WAV file as (big-endian, [(id, payload)])."""
    big = data[:4] == b'RIFX'
    e = '>' if big else '<'
    chunks, pos = [], 12
    while pos + 8 <= len(data):
        ident = data[pos:pos + 4]
        (size,) = struct.unpack(e + 'I', data[pos + 4:pos + 8])
        chunks.append((ident, data[pos + 8:pos + 8 + size]))
        pos += 8 + size + (size & 1)  # WAV pads odd chunks; ours are written without
    return big, chunks


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


# ---- the factory set

FACTORY_CYCLE = 2048
FACTORY_FRAMES = 8
FACTORY_LEVELS = 10


def harmonics_for_level(level):
    return (FACTORY_CYCLE // 2) >> level


def factory_limits():
    # Level l holds H_l = 1024 / 2^l harmonics and is faded into level l + 1 up to increment
    # limits[l + 1] = 0.25 / H_l, where its top harmonic reaches half the sample rate.
    return [0.25 / harmonics_for_level(l) for l in range(FACTORY_LEVELS)]


def cycle_from(amplitudes, phases=None):
    """One cycle of sum a_h sin(2 pi h t + phi_h), h = 1 .. len(amplitudes)."""
    spectrum = np.zeros(FACTORY_CYCLE // 2 + 1, dtype=complex)
    n = len(amplitudes)
    ph = np.zeros(n) if phases is None else np.asarray(phases)
    spectrum[1:n + 1] = np.asarray(amplitudes) * np.exp(1j * (ph - math.pi / 2)) * (FACTORY_CYCLE / 2)
    return np.fft.irfft(spectrum, FACTORY_CYCLE)


def spectra_basic(f, h):
    # sine, triangle, sawtooth, square and the shapes between them
    t = f / (FACTORY_FRAMES - 1) * 3.0
    sine = (h == 1).astype(float)
    tri = np.where(h % 2 == 1, (8 / math.pi ** 2) / h ** 2 * np.where((h // 2) % 2 == 0, 1, -1), 0)
    saw = (2 / math.pi) / h
    square = np.where(h % 2 == 1, (4 / math.pi) / h, 0)
    shapes = [sine, tri, saw, square]
    i = min(int(t), 2)
    w = t - i
    return shapes[i] * (1 - w) + shapes[i + 1] * w


def spectra_pulse(f, h):
    width = 0.5 - 0.45 * f / (FACTORY_FRAMES - 1)
    return (2 / (math.pi * h)) * np.sin(math.pi * h * width)


def spectra_sweep(f, h):
    top = 2 ** (f + 1)
    return np.where(h <= top, 1.0 / h, 0.0)


def spectra_odd(f, h):
    tilt = 2.0 - 1.5 * f / (FACTORY_FRAMES - 1)
    return np.where(h % 2 == 1, 1.0 / h ** tilt, 0.0)


def spectra_vowels(f, h):
    # five vowel formant sets over a 110 Hz fundamental, crossfaded along the frames
    vowels = [(800, 1150, 2900), (400, 1600, 2700), (350, 1700, 2700), (450, 800, 2830),
              (325, 700, 2530)]
    t = f / (FACTORY_FRAMES - 1) * (len(vowels) - 1)
    i = min(int(t), len(vowels) - 2)
    w = t - i
    freq = 110.0 * h

    def peaks(v):
        return sum(np.exp(-0.5 * ((freq - fr) / (60 + 0.05 * fr)) ** 2) / (k + 1) for k, fr in enumerate(v))

    return (peaks(vowels[i]) * (1 - w) + peaks(vowels[i + 1]) * w + 0.02) / np.sqrt(h)


FACTORY = [
    ('Basic Shapes', spectra_basic),
    ('Formant Vowels', spectra_vowels),
    ('Harmonic Sweep', spectra_sweep),
    ('Odd Harmonics', spectra_odd),
    ('Pulse Width', spectra_pulse),
]


def factory_table(spectra):
    levels = np.zeros((FACTORY_LEVELS, FACTORY_FRAMES, FACTORY_CYCLE))
    for f in range(FACTORY_FRAMES):
        h = np.arange(1, harmonics_for_level(0) + 1)
        amplitudes = spectra(f, h.astype(float))
        for l in range(FACTORY_LEVELS):
            keep = harmonics_for_level(l)
            levels[l, f] = cycle_from(amplitudes[:keep])
        # One scale per frame for all its levels, so the levels match in loudness.
        peak = np.max(np.abs(levels[:, f]))
        levels[:, f] *= 0.95 / peak
    codes = np.round(levels.reshape(-1) * 32767).astype('<i2')
    return riff(False, [
        chunk(False, b'fmt ', fmt_payload(False, 1, 16, 2)),
        chunk(False, b'data', codes.tobytes()),
        chunk(False, b'Ve2w', ve2w(False, FACTORY_LEVELS, FACTORY_FRAMES, FACTORY_CYCLE, factory_limits())),
    ])


def make_factory(outdir):
    os.makedirs(outdir, exist_ok=True)
    for name, spectra in FACTORY:
        write(os.path.join(outdir, name + '.wavetable'), factory_table(spectra))


# ---- the test fixtures

FIX_LEVELS, FIX_FRAMES, FIX_CYCLE = 3, 4, 64
FIX_LIMITS = [0.01, 0.02, 0.04]


def fixture_source(levels, frames, cycle, extra=0):
    """Distinct frames and levels as 32-bit codes, with both extreme codes at the start."""
    t = np.arange(cycle) / cycle
    out = []
    for l in range(levels):
        for f in range(frames):
            x = 0.55 * np.sin(2 * math.pi * (f + 1) * t + 0.3 * l) + 0.3 * np.sin(2 * math.pi * 3 * t + l)
            out.append(x * (1.0 - 0.2 * l))
    x = np.concatenate(out + [np.linspace(-0.5, 0.5, extra)])
    codes = np.clip(np.round(x * 2147483648.0), -2147483648, 2147483647).astype('<i4')
    codes[0], codes[1] = -2147483648, 2147483647
    return codes


def sox(*args):
    subprocess.run(['sox', '-D', '-V1'] + list(args), check=True)


def sox_wav(tmp, codes, bits, big, name):
    raw = os.path.join(tmp, name + '.s32')
    write(raw, codes.tobytes())
    wav = os.path.join(tmp, name + '.wav')
    encoding = 'unsigned-integer' if bits == 8 else 'signed-integer'
    sox('-t', 's32', '-r', '44100', '-c', '1', raw, '-b', str(bits), '-e', encoding,
        '-B' if big else '-L', wav)
    with open(wav, 'rb') as f:
        return wav, f.read()


def with_table(data, bits, levels, frames, cycle, limits, table_first=False, odd_junk=False):
    """sox's file with the 8-bit data made signed and a "Ve2w" chunk added."""
    big, chunks = split_chunks(data)
    out = []
    table = chunk(big, b'Ve2w', ve2w(big, levels, frames, cycle, limits))
    if table_first:
        out.append(table)
    for ident, payload in chunks:
        if ident == b'data':
            if bits == 8:
                payload = bytes(b ^ 0x80 for b in payload)
            if odd_junk:
                out.append(chunk(big, b'junk', b'\x01\x02\x03'))
        out.append(chunk(big, ident, payload))
    if not table_first:
        out.append(table)
    return riff(big, out)


def make_fixtures(outdir):
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        codes = fixture_source(FIX_LEVELS, FIX_FRAMES, FIX_CYCLE)
        for bits in (8, 16, 24, 32):
            for big in (False, True):
                name = 's%d%s' % (bits, 'be' if big else 'le')
                wav, data = sox_wav(tmp, codes, bits, big, name)
                sox(wav, '-t', 'f32', os.path.join(outdir, name + '.f32'))
                write(os.path.join(outdir, name + '.wavetable'),
                      with_table(data, bits, FIX_LEVELS, FIX_FRAMES, FIX_CYCLE, FIX_LIMITS,
                                 table_first=(bits == 24 and big), odd_junk=(bits == 16 and not big)))

        # Five frames of two levels, for the frame-pair positions.
        five = fixture_source(2, 5, 32)
        _, data = sox_wav(tmp, five, 16, False, 'five')
        write(os.path.join(outdir, 'five.wavetable'), with_table(data, 16, 2, 5, 32, [0.02, 0.05]))

        # No "Ve2w": one level of 256-sample cycles; the 100 samples after the last whole cycle
        # are not played.
        plain = fixture_source(1, 3, 256, extra=100)
        wav, data = sox_wav(tmp, plain, 16, False, 'plain')
        write(os.path.join(outdir, 'plain.wavetable'), data)
        sox(wav, '-t', 'f32', os.path.join(outdir, 'plain.f32'))

        _, base = sox_wav(tmp, codes, 16, False, 'base')
        good = with_table(base, 16, FIX_LEVELS, FIX_FRAMES, FIX_CYCLE, FIX_LIMITS)
        samples = FIX_LEVELS * FIX_FRAMES * FIX_CYCLE
        pcm = codes[:samples].astype('<i2').tobytes()

        def table_file(name, fmt=None, data_bytes=pcm, table=None, data_size=None):
            fmt = fmt_payload(False, 1, 16, 2) if fmt is None else fmt
            table = ve2w(False, FIX_LEVELS, FIX_FRAMES, FIX_CYCLE, FIX_LIMITS) if table is None else table
            data_chunk = chunk(False, b'data', data_bytes)
            if data_size is not None:
                data_chunk = b'data' + struct.pack('<I', data_size) + data_bytes
            chunks = ([chunk(False, b'fmt ', fmt)] if fmt != b'' else []) + [data_chunk, chunk(False, b'Ve2w', table)]
            write(os.path.join(outdir, name + '.wavetable'), riff(False, chunks))

        # Samples 8 bytes wide: kept, played as silence.
        table_file('wide8', fmt=fmt_payload(False, 1, 64, 8), data_bytes=b'\x5a' * (samples * 8))

        # Files that must be refused.
        write(os.path.join(outdir, 'truncated.wavetable'), good[:len(good) // 2])
        write(os.path.join(outdir, 'tiny.wavetable'), good[:8])
        table_file('nochannels', fmt=fmt_payload(False, 0, 16, 2))
        table_file('narrowalign', fmt=fmt_payload(False, 2, 16, 1))
        table_file('nofmt', fmt=b'')
        table_file('shortdata', data_bytes=pcm[:len(pcm) - 2])
        table_file('datapastend', data_bytes=pcm[:len(pcm) // 2], data_size=len(pcm))
        table_file('toomanylevels', table=ve2w(False, 65, FIX_FRAMES, FIX_CYCLE, [0.0] * 65))
        table_file('limitsoutside', table=ve2w(False, 3, FIX_FRAMES, FIX_CYCLE, [0.01, 0.02], count=3))
        table_file('nanlimit', table=ve2w(False, 3, FIX_FRAMES, FIX_CYCLE, [0.01, float('nan'), 0.04]))
        table_file('descending', table=ve2w(False, 3, FIX_FRAMES, FIX_CYCLE, [0.04, 0.02, 0.01]))
        table_file('oneframe', table=ve2w(False, 1, 1, FIX_CYCLE, [0.01]))
        table_file('onesample', table=ve2w(False, 1, FIX_FRAMES, 1, [0.01]))
        table_file('hugecycle', table=ve2w(False, 1, 2, 0x80000000, [0.01]))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('factory', 'fixtures'):
        sys.exit(__doc__)
    (make_factory if sys.argv[1] == 'factory' else make_fixtures)(sys.argv[2])


if __name__ == '__main__':
    main()
