#!/usr/bin/env python3
"""The limiter's components against an independent computation: the potentiometer legs, the
button tables and the FET law written out again here, and every network's digital
coefficients against scipy's bilinear transform of the analog network. The circuit substitutes
s = fs(1 - 1/z)/(1 + 1/z), which is scipy.signal.bilinear with fs/2."""
import os
import sys

import numpy as np
from scipy.signal import bilinear

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from line_dump import LineDump  # noqa: E402

DUMP = sys.argv[1]
RATES = [44100.0, 48000.0, 96000.0]
POSITIONS = [0.0, 0.5, 1.0, 1.05, 1.5, 1.75, 2.0, 2.999, 3.0, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 6.75,
             7.0, 7.5, 7.75, 8.0, 8.25, 8.5, 9.0]
failures = []
checked = [0]


def f32(x):
    return np.float32(x)


# --- legs, as the circuit's table gives them (positions and their powers in single precision)
def legs(p):
    p = f32(p)
    p2, p3, p4 = p * p, p * p * p, p * p * p * p
    P = float(p)
    if p < f32(3):
        rit = 158559.64912280702 - 48734.736842105274 * P
    elif p < f32(5):
        rit = 28570.71867649028 - 5405.093359999691 * P
    elif p < f32(7.5):
        rit = 4580.555629475482 - 607.0607505967309 * P
    else:
        rit = 141.09999999999994 - 15.133333333333326 * P
    if p < f32(4):
        rib = 9.612087016177187 * P - 7.012087016177187
    elif p < f32(6.75):
        rib = 149.1063469050654 * P - 564.98912657173
    else:
        rib = 17945.921637252828 * P - 120686.97105145702
    if p < f32(5.5):
        rot = 284377.57575757586 - 4328.4848484848735 * P
    elif p < f32(7):
        rot = 107991.68357887195 * P - 10355.454763239606 * float(p2) - 20130.844004888553
    elif p < f32(7.75):
        rot = 2043700.0408347994 - 259329.48331233213 * P
    elif p < f32(8.5):
        rot = 383830.17852788774 - 45152.72688563385 * P
    else:
        rot = 521.5999999999998 - 57.59999999999997 * P
    if p < f32(5.5):
        rob = 3924.6788555892795 * P - 3920.9788555892796
    elif p < f32(7):
        rob = 16723.821652619 * float(p2) - 183106.11194482152 * P + 518852.76555494533
    elif p < f32(8):
        rob = 2464961.2060669498 * P - 149922.56326576517 * float(p2) - 9851945.599526623
    else:
        rob = float(f32(5800) * p + f32(226300))
    if p < f32(1.75):
        ra1 = (1690.3170969787666 * float(p4) - 5004.410998171529 * float(p3)
               + 4414.440786773268 * float(p2) - 487.80890090337857 * P - 615.6330737970729)
        ra1 = max(ra1, 0.5)
        ra2 = (1401.1909288585623 * float(p3) - 721.1635752120105 * float(p4)
               - 241.06299941220058 * float(p2) - 777.6199537124077 * P + 26498.655599478057)
        ra2 = min(ra2, 26160.0)
    elif p < f32(6):
        ra1 = 5869.944317382213 * P - 9189.665904293279
        ra2 = 35471.0667994888 - 5900.411133248133 * P
    else:
        ra1 = 170.0000000000005 * P + 25009.999999999996
        ra2 = 477.1999999999996 - 68.09999999999994 * P
    if p < f32(1.75):
        rr1 = 5026659.953703709
        rr2 = 31711.89763374099 * P - 31711.39763374099
    elif p < f32(6):
        rr1 = 6108225.816993472 - 618037.6361655785 * P
        rr2 = 653227.194535222 * P - 1119363.1672113326
    else:
        rr1 = 2813024.96666669 - 68837.49444444866 * P
        rr2 = 2800000.0
    loaded = rob * 68000.0 / (rob + 68000.0)
    gain = loaded / (rot + loaded)
    return dict(rit=rit, rib=rib, rot=rot, rob=rob, ra1=ra1, ra2=ra2, rr1=rr1, rr2=rr2, gain=gain)


# --- buttons: value -> bitmask, and per bitmask (upper, lower, Rx, E, F)
VALUE_BUTTONS = [0, 1, 2, 4, 8, 15, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14]
UPPER = {8: 56000.0, 4: 124000.0, 2: 180000.0}
LOWER = {2: 103000.0, 4: 159000.0, 8: 227000.0}
RX_E_F = {0: (856.225, -2.46665, -2.88), 1: (856.225, -2.46665, -2.88),
          2: (856.225, -2.46665, -3.68), 4: (856.225, -2.46665, -4.64),
          8: (856.225, -2.46665, -7.22), 3: (834.9, -2.797, -3.09), 5: (803.7, -3.07, -3.4),
          6: (829.5, -2.837, -4.03), 7: (803.7, -3.07, -3.4), 9: (650.2, -4.33, -4.83),
          10: (713.1, -3.815, -5.56), 11: (650.2, -4.33, -4.83), 12: (767.3, -3.361, -6.19),
          13: (650.2, -4.33, -4.83), 14: (713.1, -3.815, -5.56), 15: (650.2, -4.33, -4.83)}


def upper(bits):
    for b in (8, 4, 2):
        if bits & b:
            return UPPER[b]
    return 236000.0


def lower(bits):
    if bits & 1 or bits == 0:
        return 47000.0
    for b in (2, 4, 8):
        if bits & b:
            return LOWER[b]


def fet(v):
    t = max(float(f32(v)), -2.46665) + 2.6
    return 91.925 / t ** 4 + 10.0892


# --- analog networks, ascending powers of s
def n_input(rit, rib):
    k = 65006.846231553056 * (384400 + 1240 * rib + rit * rib)
    return [0, k, 0], [3887928904.2592225 * rit + 12541706.142771685 * rit * rib,
                       44322389508.55514 + 130907650.25540449 * rit + 142975450.02759722 * rib
                       + 306979.96047904907 * rit * rib,
                       373234.4811431248 + 610.9955493089716 * rit + 1203.9821972358866 * rib
                       + rit * rib]


def n_cell(r):
    k = 378416695.5951341
    return [0, k * 10000.000000000002, k * r], [160962930026.32294,
                                                620112022116.3098 + 16096293.002632292 * r,
                                                252824287837.7407 + 18551211.104523785 * r,
                                                27000 + r]


def n_output(r1, r2, rot, rob, engaged):
    m = 68000 * (rot + rob) + rot * rob
    if not engaged:
        return [0, 283 * m], [9.622e12 + 1.755e8 * rob + 3.4e7 * rot + 500 * rot * rob,
                              1.9244e7 * (rot + rob) + 283 * rot * rob]
    return ([0, m * 500000 * (r1 + r2), m * (80000 * (r1 + r2) + r1 * r2)],
            [1.7e16 * (r1 + r2 + rot + rob) + 2.5e11 * rob * (r1 + r2 + rot),
             2.72e15 * (r1 + r2 + rot + rob) + 3.4e10 * r1 * r2 + 7.4e10 * r1 * rob
             + 1.08e11 * r2 * rob + 3.4e10 * r1 * rot + 6.8e10 * r2 * rot + 4e10 * rot * rob
             + 500000 * r1 * r2 * rob + 500000 * r1 * rot * rob + 1000000 * r2 * rot * rob,
             5.44e9 * (r1 + r2) * (rot + rob) + 68000 * r1 * r2 * (rot + rob)
             + 80000 * (r1 + r2) * rot * rob + r1 * r2 * rot * rob])


def n_detector(r1, r2, inverting):
    g = -723145.5563926535 if inverting else 672883.4855674813
    return [0, g * r2], [500000 * (r1 + r2), 70069.42212457623 * (r1 + r2) + r1 * r2]


def n_attack(ra1, ra2):
    k = 2272727.272727273
    return ([k * (48355.89941972921 * ra1 + 22727272.72727273), k * ra1],
            [109899771408.4755 * ra1 + 51652892561983.484,
             25000000.000000004 * ra1 + 22727272.72727273 * ra2 + 48355.89941972921 * ra1 * ra2,
             ra1 * ra2])


def n_release(rr1, rr2, rx):
    k = 2272727.272727273
    return [k * (rr2 + 270000)], [k * rr2 + 613636363636.3636,
                                  270000 * (rr1 + rr2 + rx) + rr2 * rr1 + rr2 * rx]


def n_shelf():
    return [0.5162942464169178, 0.5002271694684234], [0.5162942464169179, 1.0]


def digital(network, fs, order):
    """(b0..b_order, a1..a_order) by scipy, padded to the network's order."""
    num, den = network
    b, a = bilinear(num[::-1], den[::-1], fs=fs / 2)
    b = np.pad(b, (0, order + 1 - len(b)))
    a = np.pad(a, (0, order + 1 - len(a)))
    return list(b) + list(a[1:])


dump = LineDump(DUMP)
ask = dump.ask


def close(got, want, what, rtol=1e-9):
    checked[0] += 1
    got, want = np.asarray(got, float), np.asarray(want, float)
    scale = max(1.0, float(np.max(np.abs(want))))
    if got.shape != want.shape or not np.all(np.abs(got - want) <= rtol * scale):
        failures.append("%s:\n  got  %s\n  want %s" % (what, got.tolist(), want.tolist()))


# Legs, relative to each leg's own size.
for p in POSITIONS:
    got = ask("legs %r" % p)
    want = legs(p)
    keys = ["rit", "rib", "rot", "rob", "ra1", "ra2", "rr1", "rr2", "gain"]
    for k, g in zip(keys, got):
        checked[0] += 1
        if abs(g - want[k]) > 1e-12 * max(1.0, abs(want[k])):
            failures.append("leg %s at %r: got %r, want %r" % (k, p, g, want[k]))

# Button tables.
for bits in range(16):
    rx, e, f = RX_E_F[bits]
    close(ask("buttons %d" % bits), [upper(bits), lower(bits), rx, e, f], "buttons %d" % bits, 0)

# The FET law.
for v in [-5.0, -2.46665, -2.4, -2.0, -1.0, -0.5, 0.0, 0.7]:
    close(ask("fet %r" % v), [fet(v)], "fet %r" % v, 1e-13)

for fs in RATES:
    for p in POSITIONS[2:]:  # Input Gain 1 to 9
        lg = legs(p)
        close(ask("input %r %r %r" % (lg["rit"], lg["rib"], fs)),
              digital(n_input(lg["rit"], lg["rib"]), fs, 2), "input network p=%r fs=%r" % (p, fs))
    for r in [10.0892, 12.1, 50.0, 300.0, 2500.0, 20000.0, fet(-2.46665)]:
        close(ask("cell %r %r" % (r, fs)), digital(n_cell(r), fs, 3), "FET cell R=%r fs=%r" % (r, fs))
    for bits in range(16):
        r1, r2 = upper(bits), lower(bits)
        for p in [1.0, 5.0, 6.0, 7.25, 8.0, 9.0]:
            lg = legs(p)
            for engaged in (0, 1):
                close(ask("output %r %r %r %r %d %r" % (r1, r2, lg["rot"], lg["rob"], engaged, fs)),
                      digital(n_output(r1, r2, lg["rot"], lg["rob"], engaged), fs, 2),
                      "output network bits=%d p=%r engaged=%d fs=%r" % (bits, p, engaged, fs))
        for inverting in (1, 0):
            close(ask("detector %r %r %d %r" % (r1, r2, inverting, fs)),
                  digital(n_detector(r1, r2, inverting), fs, 1),
                  "detector bits=%d inverting=%d fs=%r" % (bits, inverting, fs))
        for p in [1.0, 4.0, 7.0]:
            lg = legs(p)
            rx = RX_E_F[bits][0]
            close(ask("release %r %r %r %r" % (lg["rr1"], lg["rr2"], rx, fs)),
                  digital(n_release(lg["rr1"], lg["rr2"], rx), fs, 1),
                  "release bits=%d p=%r fs=%r" % (bits, p, fs))
    for p in POSITIONS[2:17]:  # Attack 1 to 7
        lg = legs(p)
        close(ask("attack %r %r %r" % (lg["ra1"], lg["ra2"], fs)),
              digital(n_attack(lg["ra1"], lg["ra2"]), fs, 2), "attack p=%r fs=%r" % (p, fs))
    close(ask("shelf %r" % fs), digital(n_shelf(), fs, 1), "shelf fs=%r" % fs)

    # The whole core set from the controls: which network lands in which coefficient, the
    # attack position held at 1 below 1, the ratio truncated and read as "4" outside 0..15.
    for out, attack, release, ratio in [(5, 4, 4, 1), (9, 0, 1, 0), (1, 7, 7, 15), (7.3, 0.4, 2.5, 2.7),
                                        (3, 1, 6, 16), (8.6, 5.5, 3.3, -1), (6, 2, 5, 9)]:
        got = ask("core %r %r %r %r %r" % (out, attack, release, ratio, fs))
        value = int(ratio) if ratio >= 0 else -1
        bits = VALUE_BUTTONS[value] if 0 <= value <= 15 else 1
        engaged = ratio != 0
        r1, r2 = upper(bits), lower(bits)
        rx, e, f = RX_E_F[bits]
        lo, la, lr = legs(out), legs(max(attack, 1.0)), legs(release)
        want = (digital(n_output(r1, r2, lo["rot"], lo["rob"], engaged), fs, 2)
                + digital(n_detector(r1, r2, True), fs, 1)
                + digital(n_detector(r1, r2, False), fs, 1)
                + digital(n_attack(la["ra1"], la["ra2"]), fs, 2)
                + digital(n_release(lr["rr1"], lr["rr2"], rx), fs, 1)
                + digital(n_shelf(), fs, 1) + [e, f, 1.0 if engaged else 0.0])
        close(got, want, "core set out=%r attack=%r release=%r ratio=%r fs=%r"
              % (out, attack, release, ratio, fs))


# --- the circuit sample by sample: input stage, FET core with the control-voltage solve, output
# stage, written out again from the circuit's description (controls held still).
def square(frames, amplitude, half):
    return [f32(-amplitude if half > 0 and (i // half) % 2 else amplitude) for i in range(frames)]


class CircuitModel:
    REST = -2.46665

    def __init__(self, channels, fs, p_in, p_out, p_att, p_rel, ratio):
        self.channels, self.fs = channels, fs
        li, lo = legs(p_in), legs(p_out)
        self.input = digital(n_input(li["rit"], li["rib"]), fs, 2)
        self.gain = f32(lo["gain"])
        value = int(ratio)
        bits = VALUE_BUTTONS[value] if 0 <= value <= 15 else 1
        r1, r2 = upper(bits), lower(bits)
        rx, self.e, self.f = RX_E_F[bits]
        self.engaged = ratio != 0
        la, lr = legs(max(float(f32(p_att)), 1.0)), legs(p_rel)
        self.c = (digital(n_output(r1, r2, lo["rot"], lo["rob"], self.engaged), fs, 2)
                  if self.engaged else
                  digital(n_output(r1, r2, lo["rot"], lo["rob"], False), fs, 1)[:2] + [0.0]
                  + digital(n_output(r1, r2, lo["rot"], lo["rob"], False), fs, 1)[2:] + [0.0])
        self.c += (digital(n_detector(r1, r2, True), fs, 1) + digital(n_detector(r1, r2, False), fs, 1)
                   + digital(n_attack(la["ra1"], la["ra2"]), fs, 2)
                   + digital(n_release(lr["rr1"], lr["rr2"], rx), fs, 1) + digital(n_shelf(), fs, 1))
        self.attack = False
        self.side = dict(x1=self.REST, x2=self.REST, p1=self.REST, p2=self.REST, e1=self.REST,
                         w1=self.REST, s=self.REST / 2, cv1=self.REST, cv2=self.REST)
        self.r_cache = fet(self.REST)
        self.cell = digital(n_cell(self.r_cache), fs, 3)
        self.states = [dict(z1=0.0, z2=0.0, z3=0.0, o1=0.0, o2=0.0, d1=0.0, d2=0.0)
                       for _ in range(channels)]

    def evaluate(self, x, j):
        c, sd = self.c, self.side
        js = float(f32(j))
        gate = c[19] * js + sd["s"]
        trial = dict(s=c[20] * js - c[21] * gate)
        r = fet(f32(gate))
        if r != self.r_cache:
            self.cell, self.r_cache = digital(n_cell(r), self.fs, 3), r
        b0, b1, b2, b3, a1, a2, a3 = self.cell
        states, outputs, detector = [], [], []
        for ch in range(self.channels):
            st, xi = self.states[ch], float(x[ch])
            y1 = b0 * xi + st["z1"]
            nx = dict(z1=b1 * xi - a1 * y1 + st["z2"], z2=b2 * xi - a2 * y1 + st["z3"],
                      z3=b3 * xi - a3 * y1)
            u1 = float(f32(y1))
            y2 = c[0] * u1 + st["o2"]
            nx["o2"] = c[1] * u1 - c[3] * y2 + st["o1"]
            nx["o1"] = c[2] * u1 - c[4] * y2
            u2 = f32(y2)
            u = float(u2) if self.engaged else 0.0
            y3, y4 = c[5] * u + st["d1"], c[8] * u + st["d2"]
            nx["d1"], nx["d2"] = c[6] * u - c[7] * y3, c[9] * u - c[10] * y4
            detector.append(f32(y3) if f32(y3) > f32(y4) else f32(y4))
            states.append(nx)
            outputs.append(u2)
        d = detector[0] if self.channels == 1 or detector[0] > detector[1] else detector[1]
        vin = float(d) + self.f - 0.5
        if self.attack:
            v = c[11] * vin + c[12] * sd["x1"] + c[13] * sd["x2"] - c[14] * sd["p1"] - c[15] * sd["p2"]
            trial.update(x1=vin, x2=sd["x1"], p1=v, p2=sd["p1"], e1=sd["e1"], w1=sd["w1"])
            result = v
            if v > vin:
                self.attack = False
                result = c[16] * self.e + c[17] * self.e - c[18] * sd["cv1"]
                trial.update(e1=self.e, w1=result)
        else:
            w = c[16] * self.e + c[17] * sd["e1"] - c[18] * sd["w1"]
            trial.update(x1=sd["x1"], x2=sd["x2"], p1=sd["p1"], p2=sd["p2"], e1=self.e, w1=w)
            result = w
            if vin > w:
                self.attack = True
                result = (c[11] * vin + c[12] * sd["cv1"] + c[13] * sd["cv2"] - c[14] * sd["cv1"]
                          - c[15] * sd["cv2"])
                trial.update(x1=vin, x2=sd["cv1"], p1=result, p2=sd["cv1"])
        return result, trial, states, outputs

    def solve(self, x):
        j, j_prev, q_prev, pair = self.side["cv1"], None, None, None
        for k in range(10):
            l, trial, states, outputs = self.evaluate(x, j)
            q = l - j
            if abs(q) < 0.01:
                return l, trial, states, outputs
            if k == 0:
                following = l
            elif pair is None:
                if q * q_prev < 0:
                    pair = [(j, q), (j_prev, q_prev)] if q < 0 else [(j_prev, q_prev), (j, q)]
                following = (j_prev * q - q_prev * j) / (q - q_prev)
            else:
                pair[0 if q < 0 else 1] = (j, q)
                (j_neg, q_neg), (j_pos, q_pos) = pair
                following = (q_neg * j_pos - j_neg * q_pos) / (q_neg - q_pos)
            j_prev, q_prev, j = j, q, following
        return j, trial, states, outputs

    def run(self, inputs):
        b0, b1, b2, a1, a2 = self.input
        staged = []
        for x in inputs:
            s1 = s2 = 0.0
            out = []
            for v in x:
                y = b0 * float(v) + s1
                s1, s2 = b1 * float(v) - a1 * y + s2, b2 * float(v) - a2 * y
                out.append(f32(f32(y) * f32(3.5)))
            staged.append(out)
        answer = []
        for i in range(len(inputs[0])):
            cv, trial, states, outputs = self.solve([staged[ch][i] for ch in range(self.channels)])
            self.side["cv2"], self.side["cv1"] = self.side["cv1"], cv
            self.side.update(trial)
            self.states = states
            answer += [float(f32(f32(u * f32(10)) * self.gain)) for u in outputs] + [float(f32(cv))]
        return answer


# Gentle and full-scale squares, a constant input, every button in, no button, attack off, two
# channels with one side chain; at three rates.
for channels, fs, controls, frames, sources in [
        (1, 48000.0, (9, 5, 4, 4, 1), 1200, [(0.5, 24)]),
        (1, 44100.0, (9, 5, 7, 1, 5), 1200, [(1.0, 24)]),
        (1, 96000.0, (9, 1, 0, 1, 15), 1200, [(1.0, 100)]),
        (1, 48000.0, (5, 5, 4, 4, 0), 600, [(1.0, 24)]),
        (1, 48000.0, (9, 9, 1, 7, 8), 1200, [(1.0, 0)]),
        (2, 48000.0, (9, 5, 7, 1, 13), 1200, [(1.0, 24), (0.3, 37)])]:
    sources = sources + [(0.0, 0)] * (2 - len(sources))
    got = ask("circuit %d %r %s %d %s" % (channels, fs, " ".join(map(repr, controls)), frames,
                                          " ".join("%r %d" % s for s in sources)))
    inputs = [square(frames, a, h) for a, h in sources[:channels]]
    want = CircuitModel(channels, fs, *controls).run(inputs)
    close(got, want, "circuit channels=%d fs=%r controls=%r" % (channels, fs, controls), 1e-6)

status = dump.finish()
for f in failures:
    print("FAIL:", f)
print("%d comparisons, %d failed" % (checked[0], len(failures)))
sys.exit(1 if failures or status != 0 else 0)
