#!/usr/bin/env python3
"""vexahost as a user runs it, case by case from one table: the arguments, the exit status, the
one line it prints on stderr, and the files before and after.

Audio fixtures come from sox, presets from vexahost itself (then cut or altered here), host
preset files from make_preset_fixtures.py. Output audio is checked with sox (no warning, the
length soxi reports) and against the input's samples read by sox, never against numbers taken
from vexahost. Usage: vexahost_cli_cases.py VEXAHOST LIBDIR
"""
import concurrent.futures
import os
import pty
import re
import select
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy

HOST, LIB = sys.argv[1], Path(sys.argv[2])
PLUGIN = str(LIB / "VexaTestProduct.so")
SILENT_PLUGIN = str(LIB / "VexaTestProductSilent.so")
ROOT = Path(tempfile.mkdtemp(prefix="vexahost-cases-"))
# A long folder name: messages must name files whole, not cut to a field's width.
FX = ROOT / ("fixtures-with-a-name-long-enough-to-be-cut-by-a-fixed-size-error-field-" + "x" * 40)
ENV = dict(os.environ, VEXA_DOCUMENTS=str(ROOT / "docs"), VEXA_PUBLIC_DOCUMENTS=str(ROOT / "pub"),
           VEXA_PROGRAMDATA=str(ROOT / "pd"))


def sh(*cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, env=ENV, **kw)


def samples(path):
    """The file's samples as sox decodes them: frames x channels, float32."""
    raw = sh("sox", str(path), "-t", "f32", "-e", "floating-point", "-").stdout
    channels = int(sh("soxi", "-c", str(path)).stdout)
    return numpy.frombuffer(raw, dtype=numpy.float32).reshape(-1, channels)


def make_fixtures():
    FX.mkdir(parents=True)
    sh("sox", "-n", "-r", "48000", "-c", "2", str(FX / "stereo.wav"), "synth", "1.3", "sine", "440", "gain", "-6")
    sh("sox", "-n", "-r", "48000", "-c", "1", str(FX / "mono.wav"), "synth", "0.4", "sine", "220", "gain", "-3")
    sh("sox", "-n", "-r", "48000", "-c", "2", "-b", "16", str(FX / "noise.flac"), "synth", "1.0", "whitenoise", "gain", "-6")
    sh("sox", "-n", "-r", "48000", "-c", "2", str(FX / "noise.aiff"), "synth", "1.0", "whitenoise", "gain", "-6")
    for name, keep in [("stereo.wav", 200000), ("noise.aiff", 200000), ("noise.flac", 100000)]:
        data = (FX / name).read_bytes()
        (FX / ("cut-" + name)).write_bytes(data[:keep])
    # Presets saved by vexahost, then altered where the test needs a fault.
    sh(HOST, "preset", "save", PLUGIN, str(FX / "half.vexapreset"), "--variant", "1", "--set", "1=0.5")
    sh(HOST, "preset", "save", PLUGIN, str(FX / "bypassed.vexapreset"), "--variant", "1", "--set", "32766=1")
    good = bytearray((FX / "half.vexapreset").read_bytes())
    # 22-byte signature, 4-byte length, then the payload: 20 header bytes, records (id, length).
    negative = bytearray(good)
    negative[50:54] = struct.pack("<i", -8)
    (FX / "negative-record.vexapreset").write_bytes(negative)
    other = bytearray(good)
    other[34:38] = b"Othr"[::-1]
    (FX / "other-product.vexapreset").write_bytes(other)
    (FX / "cut.vexapreset").write_bytes(good[:40])
    # A LIST chunk whose sub-chunk sizes wrap: the audio file library's header parser never ends.
    (FX / "list-loop.wav").write_bytes(b"RIFF" + struct.pack("<I", 28) + b"WAVELIST" +
                                       struct.pack("<5I", *[0xFFFFFFFF] * 4, 0xFFFFFFEF))
    sh("python3", str(Path(__file__).parent / "make_preset_fixtures.py"), str(FX / "host"))
    (FX / "menu-unused.events").write_text("wait 10\nmenu 2\nwait 10\n")
    (FX / "menu-missing.events").write_text("# the mode menu has three items\nmenu 9\nclick 120 42\nwait 20\n")
    (FX / "menu-no-submenu.events").write_text("menu 1 2\nclick 120 42\nwait 20\n")
    (FX / "set-unknown.events").write_text("wait 10\nmove 5 5\nset 77 1\n")
    (FX / "set-outside.events").write_text("set 1 2.5\n")


def wav_header_agrees(path):
    """RIFF size, fact frames and data size agree with the file (parsed here, not by sox)."""
    data = Path(path).read_bytes()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not RIFF/WAVE"
    riff = struct.unpack_from("<I", data, 4)[0]
    assert riff == len(data) - 8, f"RIFF size {riff}, file {len(data)}"
    at, chunks = 12, {}
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        chunks[cid] = (at + 8, size)
        at += 8 + size + (size & 1)
    assert at == len(data), "chunks do not end with the file"
    fmt_at, fmt_size = chunks[b"fmt "]
    tag, channels, rate, byte_rate, align, bits = struct.unpack_from("<HHIIHH", data, fmt_at)
    assert fmt_size >= 18 and (tag, bits, align, byte_rate) == (3, 32, 4 * channels, rate * 4 * channels)
    frames = struct.unpack_from("<I", data, chunks[b"fact"][0])[0]
    assert chunks[b"data"][1] == frames * align, "data size and fact frames disagree"


# ---- checks on files after a run; each answers None or what is wrong ----

def absent(name):
    return lambda d, r: None if not (d / name).exists() else f"{name} exists"


def unchanged(name):
    return lambda d, r: None if (d / name).read_bytes() == d.joinpath(name + ".before").read_bytes() \
        else f"{name} changed"


def no_temporaries(d, r):
    left = [p.name for p in d.iterdir() if re.match(r"\..*\.[A-Za-z0-9]{6}$", p.name)]
    return f"temporary files left: {left}" if left else None


def sox_clean(name):
    def check(d, r):
        p = subprocess.run(["sox", "-V2", str(d / name), "-n"], capture_output=True, text=True)
        if p.returncode or p.stderr.strip():
            return f"sox on {name}: {p.stderr.strip()}"
        try:
            wav_header_agrees(d / name)
        except AssertionError as e:
            return f"{name}: {e}"
        return None
    return check


def same_as(name, source, gain=1.0, channels=None):
    """Output samples equal the source's times gain (each output channel from its input one)."""
    def check(d, r):
        out, src = samples(d / name), samples(Path(str(source).format(fx=FX)))
        if channels:
            src = src[:, channels]
        if out.shape != src.shape:
            return f"{name}: shape {out.shape}, expected {src.shape}"
        worst = float(numpy.max(numpy.abs(out - src * gain)))
        return None if worst <= 1e-6 else f"{name}: off by {worst}"
    return check


def silent(name):
    def check(d, r):
        s = samples(d / name)
        return None if s.size and not numpy.any(s) else f"{name}: not silence ({numpy.abs(s).max()})"
    return check


def frames(name, n):
    def check(d, r):
        got = int(sh("soxi", "-s", str(d / name)).stdout)
        return None if got == n else f"{name}: {got} frames, expected {n}"
    return check


def mode(name, bits):
    return lambda d, r: None if stat.S_IMODE(os.stat(d / name).st_mode) == bits else \
        f"{name}: mode {oct(stat.S_IMODE(os.stat(d / name).st_mode))}"


def still_link(name, target):
    return lambda d, r: None if os.path.islink(d / name) and os.readlink(d / name) == target else \
        f"{name} is no longer a link to {target}"


def stdout_has(pattern):
    return lambda d, r: None if re.search(pattern, r.stdout) else f"stdout lacks /{pattern}/: {r.stdout!r}"


# ---- the table ----

class Case:
    def __init__(self, name, args, status, message=None, before=(), after=(), setup=None, run=None):
        self.name, self.args, self.status, self.message = name, args, status, message
        self.before, self.after, self.setup, self.run = before, after, setup, run


def copy(src, name):
    """Before the run: fixture `src` copied to `name` in the case's folder (kept to compare)."""
    def make(d):
        shutil.copy(str(src).format(fx=FX), d / name)
        shutil.copy(str(src).format(fx=FX), d / (name + ".before"))
    return make


# A file name of 255 bytes, the longest a name may be.
LONGEST = "p" * 244 + ".vexapreset"


def render(*extra, plugin=PLUGIN):
    return ["render", plugin, "--in", "{fx}/stereo.wav", "--out", "{dir}/out.wav", *extra]


def render_mono(*extra):
    return ["render", PLUGIN, "--in", "{fx}/mono.wav", "--out", "{dir}/out.wav", *extra]


def save(*extra):
    return ["preset", "save", PLUGIN, "{dir}/p.vexapreset", *extra]


def editor(*extra):
    return ["editor", PLUGIN, "--png", "{dir}/e.png", *extra]


def load(path, *extra):
    return ["preset", "load", PLUGIN, path, *extra]


NOT_WRITTEN = [absent("out.wav"), no_temporaries]
CASES = [
    # Values: never NaN or infinity, never outside the parameter's range, never a parameter the
    # variant lacks.
    Case("render --set NaN", render("--set", "1=nan"), 2, r"bad --set '1=nan' \(expected ID=VALUE, VALUE a finite number\)", after=NOT_WRITTEN),
    Case("render --set infinity", render("--set", "1=inf"), 2, r"bad --set '1=inf'", after=NOT_WRITTEN),
    Case("preset save --set -infinity", save("--set", "4=-inf"), 2, r"bad --set '4=-inf'", after=[absent("p.vexapreset")]),
    # A native preset under a name the loader takes for the host's own format would never load.
    Case("preset save as .preset", ["preset", "save", PLUGIN, "{dir}/p.preset"], 2,
         r"p.preset: a name without an extension or ending in \".preset\" is read as the host's own preset format; give the file another extension, such as \".vexapreset\"$",
         after=[absent("p.preset")]),
    Case("preset save without an extension", ["preset", "save", PLUGIN, "{dir}/p"], 2,
         r"/p: a name without an extension", after=[absent("p")]),
    Case("editor --set NaN", editor("--set", "1=NaN"), 2, r"bad --set '1=NaN'", after=[absent("e.png")]),
    Case("render above the range", render("--set", "1=5"), 2, r"parameter 1 \(Gain\) takes values from 0 to 2; 5 is not one$", after=NOT_WRITTEN),
    Case("preset save below the range", save("--set", "4=-3"), 2, r"parameter 4 \(Drive\) takes values from 0 to 10; -3 is not one$", after=[absent("p.vexapreset")]),
    Case("preset save between steps", save("--set", "5=2.5"), 2, r"parameter 5 \(Steps\) takes whole numbers from 0 to 16; 2.5 is not one$", after=[absent("p.vexapreset")]),
    Case("preset save between enumerated values", save("--set", "2=1.5"), 2, r"parameter 2 \(Mode\) takes whole numbers from 0 to 2; 1.5 is not one$"),
    Case("editor outside the range", editor("--set", "3=1.5", "--variant", "1"), 2, r"parameter 3 \(Pan\) takes values from -1 to 1; 1.5 is not one$", after=[absent("e.png")]),
    Case("automation outside the range", render("--automate", "1:0.5=0.25,1.0=3"), 2, r"parameter 1 \(Gain\) takes values from 0 to 2; 3 is not one$", after=NOT_WRITTEN),
    Case("automation of NaN", render("--automate", "1:0.5=nan"), 2, r"bad --automate '1:0.5=nan'", after=NOT_WRITTEN),
    Case("--set of a parameter the variant lacks", render_mono("--set", "3=0.5"), 2, r"variant 0 has no parameter 3 \(Pan\)$", after=NOT_WRITTEN),
    Case("preset save of a parameter the variant lacks", save("--set", "3=0.5"), 2, r"variant 0 has no parameter 3 \(Pan\)$", after=[absent("p.vexapreset")]),
    Case("--automate of a parameter the variant lacks", render_mono("--automate", "3:0.1=0.5"), 2, r"variant 0 has no parameter 3 \(Pan\)$", after=NOT_WRITTEN),
    Case("--set of no parameter at all", render("--set", "77=1"), 2, r"the plug-in has no parameter 77 \(see vexahost list\)$", after=NOT_WRITTEN),
    Case("--set of a parameter the host is not shown", save("--set", "900=1"), 2, r"the plug-in has no parameter 900"),
    Case("automation of a fixed parameter", render("--automate", "5:0.1=1"), 2, r"parameter 5 \(Steps\) cannot be automated$", after=NOT_WRITTEN),
    Case("an automation time past any frame count", render("--automate", "1:1e300=1"), 2, r"--automate 1: time 1e\+300 s is past any frame a render reaches$", after=NOT_WRITTEN),
    Case("a rate that is not a whole number", render("--rate", "48000.5"), 2, r"bad --rate '48000.5' \(a whole number of Hz, 1000 to 768000\)", after=NOT_WRITTEN),
    Case("a rate the input does not have", render("--rate", "44100"), 1, r"stereo.wav is at 48000 Hz; --rate asks for 44100 Hz \(there is no resampling\)$", after=NOT_WRITTEN),
    Case("a variant the class lacks", render("--variant", "9"), 2, r"the plug-in has no variant 9 \(it has 0, 1, 2\)$", after=NOT_WRITTEN),
    # The bypass switch and silence flags, as a host plays them.
    Case("--set of the bypass passes the input through", render("--set", "1=0.25", "--set", "32766=1"), 0,
         after=[same_as("out.wav", "{fx}/stereo.wav"), stdout_has(r"\b122 bypassed")]),
    Case("without the bypass the gain applies", render("--set", "1=0.25"), 0,
         after=[same_as("out.wav", "{fx}/stereo.wav", gain=0.25), sox_clean("out.wav")]),
    Case("a preset with the bypass on", render("--preset", "{fx}/bypassed.vexapreset"), 0,
         after=[same_as("out.wav", "{fx}/stereo.wav")]),
    Case("a preset's gain", render("--preset", "{fx}/half.vexapreset"), 0,
         after=[same_as("out.wav", "{fx}/stereo.wav", gain=0.5)]),
    Case("bypass of the mono-to-stereo variant", render_mono("--variant", "2", "--set", "32766=1", "--set", "1=0"), 0,
         after=[same_as("out.wav", "{fx}/mono.wav", channels=[0, 0])]),
    Case("outputs flagged silent are silence", render(plugin=SILENT_PLUGIN), 0,
         after=[silent("out.wav"), frames("out.wav", 62400), stdout_has(r"62400 frames.*122 silent blocks")]),
    # Files: never read and written at once, never left half written, never cut short unseen.
    Case("--out the input itself", ["render", PLUGIN, "--in", "{dir}/a.wav", "--out", "{dir}/a.wav"], 2,
         r"--out .*/a.wav is the file --in names; write to another file", before=[copy("{fx}/stereo.wav", "a.wav")],
         after=[unchanged("a.wav"), no_temporaries]),
    Case("--out a link to the input", ["render", PLUGIN, "--in", "{dir}/a.wav", "--out", "{dir}/l.wav"], 2,
         r"is the file --in names", before=[copy("{fx}/stereo.wav", "a.wav"), lambda d: os.symlink("a.wav", d / "l.wav")],
         after=[unchanged("a.wav"), still_link("l.wav", "a.wav"), no_temporaries]),
    Case("--out a hard link to the input", ["render", PLUGIN, "--in", "{dir}/a.wav", "--out", "{dir}/h.wav"], 2,
         r"is the file --in names", before=[copy("{fx}/stereo.wav", "a.wav"), lambda d: os.link(d / "a.wav", d / "h.wav")],
         after=[unchanged("a.wav")]),
    Case("--out the preset read", render_mono("--preset", "{dir}/out.wav"), 2, r"is the file --preset names",
         before=[copy("{fx}/half.vexapreset", "out.wav")], after=[unchanged("out.wav")]),
    Case("a WAV whose header does not end", render("--in", "{fx}/list-loop.wav"), 1,
         r"list-loop.wav: cannot read audio: its header does not end \(a damaged file\)$",
         after=NOT_WRITTEN),
    Case("a WAV cut short", render("--in", "{fx}/cut-stereo.wav"), 1,
         r"cut-stereo.wav is cut short: its header promises 62400 frames, the file holds 24990 \(--accept-truncated renders what is there\)$",
         after=NOT_WRITTEN),
    Case("an AIFF cut short", render("--in", "{fx}/cut-noise.aiff"), 1, r"cut-noise.aiff is cut short: its header promises 48000 frames, the file holds 24989", after=NOT_WRITTEN),
    Case("a FLAC cut short", render("--in", "{fx}/cut-noise.flac"), 1, r"cut-noise.flac is cut short .*its header promises 48000 frames, the file ends after \d+ ", after=NOT_WRITTEN),
    Case("a WAV cut short, accepted", render("--in", "{fx}/cut-stereo.wav", "--accept-truncated"), 0,
         after=[frames("out.wav", 24990), stdout_has(r"rendered 24990 frames .*the input was cut short: 37410 of 62400 frames missing")]),
    Case("onto a link: the target is written", render(), 0,
         before=[copy("{fx}/mono.wav", "target.wav"), lambda d: os.symlink("target.wav", d / "out.wav")],
         after=[still_link("out.wav", "target.wav"), same_as("target.wav", "{fx}/stereo.wav"), no_temporaries]),
    Case("an existing output keeps its permissions", render(), 0,
         before=[copy("{fx}/mono.wav", "out.wav"), lambda d: os.chmod(d / "out.wav", 0o604)],
         after=[mode("out.wav", 0o604), same_as("out.wav", "{fx}/stereo.wav")]),
    Case("a preset written onto a link", ["preset", "save", PLUGIN, "{dir}/link.vexapreset", "--set", "1=0.5"], 0,
         before=[lambda d: (d / "real.vexapreset").write_bytes(b"old"), lambda d: os.chmod(d / "real.vexapreset", 0o640),
                 lambda d: os.symlink("real.vexapreset", d / "link.vexapreset")],
         after=[still_link("link.vexapreset", "real.vexapreset"), mode("real.vexapreset", 0o640)]),
    Case("a preset whose name is as long as a name may be", ["preset", "save", PLUGIN, "{dir}/" + LONGEST, "--set", "1=0.5"], 0,
         after=[lambda d, r: None if (d / LONGEST).is_file() else "not written", no_temporaries]),
    Case("--out a folder", render("--out", "{dir}/folder.wav"), 1, r"folder.wav: is a folder$",
         before=[lambda d: (d / "folder.wav").mkdir()]),
    Case("--out in a folder that does not exist", render("--out", "{dir}/no/such/out.wav"), 1, r"cannot write: no folder .*/no/such$"),
    Case("--out of an unknown format", render("--out", "{dir}/out.txt"), 2, r"unknown output format \(use .wav, .aiff or .flac\)", after=[absent("out.txt")]),
    Case("WAV output at block 1", render_mono("--block", "1"), 0, after=[sox_clean("out.wav"), same_as("out.wav", "{fx}/mono.wav")]),
    Case("WAV output at block 7", render("--block", "7"), 0, after=[sox_clean("out.wav"), same_as("out.wav", "{fx}/stereo.wav")]),
    Case("WAV output at block 65536", render("--block", "65536"), 0, after=[sox_clean("out.wav"), same_as("out.wav", "{fx}/stereo.wav")]),
    Case("AIFF output", render("--out", "{dir}/out.aiff"), 0, after=[same_as("out.aiff", "{fx}/stereo.wav")]),
    # Messages: preset files named whole, what is wrong said in words.
    Case("a native preset whose first record is negative", load("{fx}/negative-record.vexapreset"), 1,
         r"^vexahost preset load: {fx}/negative-record.vexapreset: the first record's length -8 is negative$"),
    Case("a native preset for another product", load("{fx}/other-product.vexapreset"), 1,
         r"other-product.vexapreset: the preset is for product 'Othr', not 'Test'$"),
    Case("a native preset cut short", load("{fx}/cut.vexapreset"), 1,
         r"{fx}/cut.vexapreset: the preset's length 132 runs past the end of the file \(14 bytes follow its header\)$"),
    Case("a host preset with a negative setting length", load("{fx}/host/negative-length.preset"), 1,
         r"^vexahost preset load: {fx}/host/negative-length.preset: the first setting's length -8 is negative$"),
    Case("a host preset cut short", load("{fx}/host/truncated.preset"), 1,
         r"{fx}/host/truncated.preset: the block at byte 4 is 64 bytes long, but the file ends 55 bytes after its header$"),
    Case("a file with no preset", load("{fx}/host/nothing.tfx"), 1, r"nothing.tfx: no preset in the file \(no \"com.vexasystems.preset\" signature\)$"),
    Case("a preset through render", render("--preset", "{fx}/negative-record.vexapreset"), 1,
         r"{fx}/negative-record.vexapreset: the first record's length -8 is negative$", after=NOT_WRITTEN),
    # Editor scripts: every answer and set accounted for, by line.
    Case("a menu answer no menu takes", editor("--events", "{fx}/menu-unused.events"), 1,
         r"events line 2: no menu took this answer \(the script opens none after it\)$", after=[absent("e.png")]),
    Case("a menu item that does not exist", editor("--events", "{fx}/menu-missing.events"), 1,
         r"events line 2: the menu has no item 9 \(it has 3, counted from 0\)$", after=[absent("e.png")]),
    Case("a submenu that does not exist", editor("--events", "{fx}/menu-no-submenu.events"), 1,
         r"events line 1: item 1 of the menu \(\"Warm\"\) opens no submenu$", after=[absent("e.png")]),
    Case("a set of an unknown parameter", editor("--events", "{fx}/set-unknown.events"), 1,
         r"events line 3: the plug-in has no parameter 77", after=[absent("e.png")]),
    Case("a set outside the range", editor("--events", "{fx}/set-outside.events"), 1,
         r"events line 1: parameter 1 \(Gain\) takes values from 0 to 2; 2.5 is not one$", after=[absent("e.png")]),
    # Command lines the commands refuse.
    Case("an unknown option", render("--frobnicate"), 2, r"unknown option '--frobnicate' \(see vexahost render --help for its usage\)$"),
    Case("an option without its value", ["render", PLUGIN, "--in"], 2, r"--in needs a value \(FILE\)"),
    Case("a required option missing", ["render", PLUGIN, "--in", "{fx}/stereo.wav"], 2, r"--out FILE is needed \(see vexahost render --help for its usage\)$"),
    Case("no plug-in given", ["editor"], 2, r"PLUGIN.so is missing"),
    Case("an unknown preset command", ["preset", "copy"], 2, r"unknown preset command 'copy'"),
]


def help_cases():
    """Every command answers --help: what each option means, an example, nothing about sources."""
    cases = []
    commands = ["probe", "list", "preset save", "preset load", "render", "editor"]
    for c in commands:
        def check(d, r, c=c):
            out = r.stdout
            if not out.startswith("usage: vexahost " + c):
                return "no usage line"
            if "\nexample:\n  " not in out:
                return "no example"
            if re.search(r"\.(h|cpp)\b", out):
                return "points into source files"
            # Every option has a line of its own with words after it.
            options = re.findall(r"^  (--[a-z-]+)( [A-Z.=:,]+)? +(\S.*)$", out, re.M)
            if not options or not any(o[0] == "--help" for o in options):
                return "no option table"
            return None
        cases.append(Case(f"{c} --help", c.split() + ["--help"], 0, after=[check]))
    cases.append(Case("help for a command", ["help", "render"], 0, after=[stdout_has(r"^usage: vexahost render PLUGIN.so --in FILE --out FILE \[options\]")]))
    cases.append(Case("preset --help", ["preset", "--help"], 0, after=[stdout_has(r"vexahost preset save .*\n.*vexahost preset load")]))

    def main_help(d, r):
        for c in ["probe", "list", "preset", "render", "editor"]:
            if not re.search(rf"^  {c} +\S", r.stdout, re.M):
                return f"{c} is not listed with a line"
        return None
    cases.append(Case("the main help", ["--help"], 0, after=[main_help]))

    def script_help(d, r):
        for verb in ["move", "down", "up", "click", "drag", "wheel", "key", "wait", "set", "menu"]:
            if not re.search(rf"^  {verb} .*  \S", r.stdout, re.M):
                return f"the events script's '{verb}' is not described"
        return None
    cases.append(Case("the editor's events script in its help", ["editor", "--help"], 0, after=[script_help]))
    return cases


def run_case(case):
    started = time.time()
    d = ROOT / re.sub(r"[^A-Za-z0-9]+", "-", case.name)
    d.mkdir()
    for make in case.before:
        make(d)
    args = [a.format(fx=FX, dir=d) for a in case.args]
    r = subprocess.run([HOST, *args], capture_output=True, text=True, env=ENV, timeout=120)
    problems = []
    if r.returncode != case.status:
        problems.append(f"exit {r.returncode}, expected {case.status}")
    err = r.stderr
    if case.status != 0:
        if err.count("\n") != 1:
            problems.append("stderr is not one line")
        if "reports error" in err:
            problems.append("the message only gives an error number")
    if case.message and not re.search(case.message.format(fx=re.escape(str(FX))), err.rstrip("\n")):
        problems.append(f"message does not match /{case.message}/")
    for check in case.after:
        try:
            why = check(d, r)
        except Exception as e:  # a check that cannot run fails the case
            why = f"check failed: {e!r}"
        if why:
            problems.append(why)
    if os.environ.get("VEXAHOST_CASES_TIMES"):
        print(f"{time.time() - started:6.2f} s  {case.name}")
    return case.name, problems, r


# ---- interruptions and the terminal: a FIFO holds the render in the middle ----

def open_fifo_writer(fifo, p):
    """The FIFO's writing end, once vexahost opened it for reading (never blocks forever)."""
    deadline = time.time() + 60
    while time.time() < deadline and p.poll() is None:
        try:
            fd = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:  # no reader yet
            time.sleep(0.01)
            continue
        os.set_blocking(fd, True)
        return os.fdopen(fd, "wb")
    raise RuntimeError("vexahost never opened its input")


def wait_for_unfinished_output(d, p):
    """Until the render made its unfinished output beside out.wav (it then starts rendering)."""
    deadline = time.time() + 60
    while time.time() < deadline and p.poll() is None:
        if [x for x in d.iterdir() if x.name.startswith(".out.wav.")]:
            return True
        time.sleep(0.01)
    return False


def held_render(d, stderr):
    """A render of stereo.wav from a FIFO, held after the first part of the input."""
    os.mkfifo(d / "in.wav")
    p = subprocess.Popen([HOST, "render", PLUGIN, "--in", str(d / "in.wav"), "--out", str(d / "out.wav")],
                         stdout=subprocess.PIPE, stderr=stderr, env=ENV,
                         preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    data = (FX / "stereo.wav").read_bytes()
    writer = open_fifo_writer(d / "in.wav", p)
    writer.write(data[:len(data) // 2])
    writer.flush()
    return p, writer, data[len(data) // 2:]


def interrupted(sig):
    d = ROOT / f"interrupted-{sig.name}"
    d.mkdir()
    shutil.copy(FX / "mono.wav", d / "out.wav")
    before = (d / "out.wav").read_bytes()
    p, writer, _ = held_render(d, subprocess.PIPE)
    problems = []
    if not wait_for_unfinished_output(d, p):
        problems.append("no unfinished output appeared")
    time.sleep(0.2)  # into the render, which waits for the rest of the input
    p.send_signal(sig)
    _, err = p.communicate(timeout=60)
    writer.close()
    if p.returncode != -sig:
        problems.append(f"ended with {p.returncode}, not by {sig.name}")
    if (d / "out.wav").read_bytes() != before:
        problems.append("the output lost its old content")
    if why := no_temporaries(d, None):
        problems.append(why)
    if b"the unfinished output was removed" not in err:
        problems.append(f"no word of the interruption: {err!r}")
    return f"{sig.name} during a render", problems


def progress(terminal):
    """A render that runs more than two seconds shows progress on a terminal, else nothing."""
    d = ROOT / f"progress-{terminal}"
    d.mkdir()
    if terminal:
        master, slave = pty.openpty()
        p, writer, rest = held_render(d, slave)
        os.close(slave)
    else:
        p, writer, rest = held_render(d, subprocess.PIPE)
    problems = []
    if not wait_for_unfinished_output(d, p):
        problems.append("the render did not start")
    time.sleep(3.0)  # the render waits for its input past the two seconds
    writer.write(rest)
    writer.close()
    seen = b""
    if terminal:
        while select.select([master], [], [], 60)[0]:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the other end closed
                break
            if not chunk:
                break
            seen += chunk
        os.close(master)
        p.wait(timeout=60)
    else:
        seen = p.communicate(timeout=60)[1]
    if p.returncode != 0:
        problems.append(f"exit {p.returncode}")
    shown = re.findall(rb"\rvexahost render: \S*out.wav +(\d+)% \(\d+\.\d of 1\.3 s\)", seen)
    if terminal:
        # The line may show 100% when it wakes after the last frame and before the end.
        if not shown or not all(0 < int(x) <= 100 for x in shown):
            problems.append(f"no progress line on the terminal: {seen[:300]!r}")
        elif not seen.endswith(b"\r"):
            problems.append(f"the progress line was not cleared: {seen[-100:]!r}")
    elif seen:
        problems.append(f"stderr is no terminal, yet it got {seen[:200]!r}")
    return f"progress {'on a terminal' if terminal else 'off a terminal'}", problems


def main():
    make_fixtures()
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 4)) as pool:
        jobs = [pool.submit(run_case, c) for c in CASES + help_cases()]
        jobs += [pool.submit(interrupted, s) for s in (signal.SIGTERM, signal.SIGINT)]
        jobs += [pool.submit(progress, t) for t in (True, False)]
        for job in jobs:
            result = job.result()
            name, problems = result[0], result[1]
            if problems:
                failures += 1
                print(f"FAIL: {name}: " + "; ".join(problems))
                if len(result) > 2:
                    print("  stderr: " + result[2].stderr.strip().replace("\n", "\n          "))
    shutil.rmtree(ROOT, ignore_errors=True)
    print(f"vexahost cases: {'all passed' if not failures else f'{failures} failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
