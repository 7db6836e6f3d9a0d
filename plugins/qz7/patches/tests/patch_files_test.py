#!/usr/bin/env python3
"""Patch documents and patch caches written and read by the probe, checked with gzip, od,
xmllint and a struct reader written from the file layout."""
import os
import struct
import subprocess
import sys
import tempfile

PROBE = sys.argv[1]
MAGIC = b"ehcac7ZQ"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*args, stdin=None, env=None):
    return subprocess.run(args, input=stdin, capture_output=True, check=False, env=env)


def probe(*args, stdin=None, env=None):
    result = run(PROBE, *args, stdin=stdin, env=env)
    check(result.returncode == 0, f"probe {args[0]} exit {result.returncode}: {result.stderr!r}")
    return result.stdout.decode()


def xpath(path, expression):
    text = run("sh", "-c", f"zcat '{path}' | xmllint --xpath \"{expression}\" -").stdout
    return text.decode().removesuffix("\n")


def comma_locale(folder):
    """An environment whose locale writes 0.5 as "0,5", built here from the locale sources."""
    made = run("localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(folder, "de_DE.UTF-8"))
    check(made.returncode in (0, 1), f"localedef: {made.stderr!r}")  # 1: warnings only
    env = dict(os.environ, LOCPATH=folder, LC_ALL="de_DE.UTF-8")
    shown = run("/usr/bin/printf", "%g", "0,5", env=env).stdout.decode()
    check(shown == "0,5", f"the comma locale is not in effect ({shown!r})")
    return env


def patch_documents(folder):
    patch = os.path.join(folder, "patch")
    # The probe runs under a decimal comma locale: the file must not follow it.
    env = comma_locale(folder)
    written = probe("write-patch", patch, env=env)
    check(run("gzip", "-t", patch).returncode == 0, "gzip -t rejects the patch file")
    xfl = run("od", "-An", "-tx1", "-j8", "-N1", patch).stdout.decode().split()
    check(xfl == ["04"], f"XFL byte {xfl}, expected 04 (level 1)")
    lint = run("sh", "-c", f"zcat '{patch}' | xmllint --noout -")
    check(lint.returncode == 0, f"xmllint: {lint.stderr!r}")

    cases = [
        ("string(/Patch/TitlePage/Name)", "Bass <\"1\"> & 'Co' \u00e9\u266b"),
        ("count(/Patch/TitlePage/Keywords/Keyword)", "2"),
        ("string(/Patch/TitlePage/Keywords/Keyword[2])", "bass"),
        ("string(/Patch/Settings/@Level)", "-0.5"),
        ("string(/Patch/Settings/@Wave)", "4"),
        ("string(/Patch/Settings/@Mask)", "1010"),
        ("string(/Patch/Settings/@Amount)", "Max"),
        ("string(/Patch/Settings/Depth)", "2.5"),
        ("count(/Patch/Settings/@ReadOnly)", "0"),
        ("string(/Patch/Settings/@WriteOnly)", "4"),
        ("count(/Patch/Settings/LFO)", "3"),
        ("string(/Patch/Settings/LFO[2]/@index)", "2"),
        ("string(/Patch/Settings/LFO[3]/@Rate)", "19.5"),
    ]
    for expression, expected in cases:
        got = xpath(patch, expression)
        check(got == expected, f"{expression}: {got!r}, expected {expected!r}")

    # Read back: the read-only property keeps its default (7), the write-only one too (9).
    expected = written.replace("1005=3\n", "1005=7\n").replace("1006=4\n", "1006=9\n")
    check(probe("read-patch", patch, env=env) == expected, "the patch file does not read back")
    plain = os.path.join(folder, "plain")
    with open(plain, "wb") as out:
        subprocess.run(["gzip", "-dc", patch], stdout=out, check=True)
    check(probe("read-patch", plain) == expected, "the gzip -d copy does not read back the same")

    broken = os.path.join(folder, "broken")
    with open(patch, "rb") as f:
        data = f.read()
    with open(broken, "wb") as f:
        f.write(data[: len(data) // 2])
    check(probe("read-patch", broken) == "error\n", "half a patch file reads")


def cache_bytes(entries, magic=MAGIC, version=1, count=None):
    data = magic + struct.pack("<II", version, len(entries) if count is None else count)
    for program, stamp, name in entries:
        encoded = name if isinstance(name, bytes) else name.encode()
        data += struct.pack("<IQI", program, stamp, len(encoded)) + encoded
    return data


def decode_cache(data):
    check(data[:8] == MAGIC, f"magic {data[:8]!r}")
    version, count = struct.unpack_from("<II", data, 8)
    check(version == 1, f"version {version}")
    at, entries = 16, []
    for _ in range(count):
        program, stamp, n = struct.unpack_from("<IQI", data, at)
        at += 16
        entries.append((program, stamp, data[at : at + n].decode()))
        at += n
    check(at == len(data), f"{len(data) - at} bytes after the entries")
    return entries


def probe_lines(entries):
    return "".join(f"{p} {s} {n.encode().hex() or '-'}\n" for p, s, n in entries)


def patch_caches(folder):
    entries = [(0, 0, ""), (3, 133_000_000_000_000_000, "Init"), (12, 2**64 - 1, "\u00e9t\u00e9 \u266b"),
               (2**31 - 1, 5, "last")]
    path = os.path.join(folder, ".patchcache")
    probe("write-cache", path, stdin=probe_lines(entries).encode())
    with open(path, "rb") as f:
        written = f.read()
    check(decode_cache(written) == entries, "the written cache decodes differently")

    # Caches made here, read by the probe: valid ones give their entries sorted, every
    # garbled one reads as empty.
    valid = {
        "empty": (cache_bytes([]), []),
        "unsorted": (cache_bytes([(9, 1, "b"), (2, 2, "a")]), [(2, 2, "a"), (9, 1, "b")]),
        "trailing": (cache_bytes([(1, 1, "x")]) + b"junk", [(1, 1, "x")]),
    }
    garbled = {
        "big-endian magic": cache_bytes([], magic=b"QZ7cache"),
        "version 2": cache_bytes([(1, 1, "x")], version=2),
        "repeated program": cache_bytes([(4, 1, "a"), (4, 2, "b")]),
        "count past the end": cache_bytes([(1, 1, "x")], count=2),
        "huge count": cache_bytes([], count=0xFFFFFFFF),
        "huge length": cache_bytes([]).replace(b"\0\0\0\0", b"\1\0\0\0", 1)[:12]
        + struct.pack("<I", 1) + struct.pack("<IQI", 1, 1, 0xFFFFFFF0),
        "not UTF-8": cache_bytes([(1, 1, b"\xff\xfe")]),
        "program past int32": cache_bytes([(2**31, 1, "x")]),
    }
    for n in range(len(written)):
        garbled[f"cut at {n}"] = written[:n]
    names = list(valid) + list(garbled)
    paths = []
    for i, name in enumerate(names):
        p = os.path.join(folder, f"cache{i}")
        with open(p, "wb") as f:
            f.write(valid[name][0] if name in valid else garbled[name])
        paths.append(p)
    paths.append(os.path.join(folder, "missing"))
    names.append("missing file")
    out = probe("read-cache", *paths).splitlines()
    results, at = [], 0
    while at < len(out):
        if out[at].startswith("ok "):
            n = int(out[at][3:])
            results.append([tuple(line.split(" ")) for line in out[at + 1 : at + 1 + n]])
            at += 1 + n
        else:
            results.append(out[at])
            at += 1
    check(len(results) == len(names), f"{len(results)} results for {len(names)} files")
    for name, result in zip(names, results):
        if name in valid:
            want = [(str(p), str(s), n.encode().hex() or "-") for p, s, n in valid[name][1]]
            check(result == want, f"{name}: {result!r}, expected {want!r}")
        else:
            check(result == "empty", f"{name}: {result!r}, expected empty")

    # A cache that cannot be written leaves the folder as it was.
    locked = os.path.join(folder, "no-such-folder", ".patchcache")
    result = run(PROBE, "write-cache", locked, stdin=probe_lines(entries).encode())
    check(result.returncode == 1 and not os.path.exists(os.path.dirname(locked)),
          "an unwritable cache is not reported")


def mode(path):
    return run("stat", "-c", "%a", path).stdout.decode().strip()


def patch_store(folder):
    bundle, app, dest = (os.path.join(folder, n) for n in ("bundle", "app", "dest"))
    os.makedirs(dest)
    os.makedirs(bundle)
    with open(os.path.join(dest, "keep.txt"), "w") as f:
        f.write("mine")
    env = dict(os.environ, VEXA_APPDATA=app)
    exported = probe("make-store", bundle, dest, env=env).strip()
    root = os.path.join(bundle, "QZ7.patches")
    midnam = os.path.join(app, "VEXA", "com.vexasystems.QZ7", "QZ7.midnam")
    names = os.path.join(root, "banknames.xml")
    for path in (midnam, names, os.path.join(exported, "banknames.xml")):
        lint = run("xmllint", "--noout", path)
        check(lint.returncode == 0, f"xmllint {path}: {lint.stderr!r}")

    def q(path, expression):
        return run("xmllint", "--xpath", expression, path).stdout.decode().removesuffix("\n")

    bank200 = "//PatchBank[@Name='Two & <hundred>']"
    cases = [
        (midnam, "count(//PatchBank)", "2"),
        (midnam, "string(/MIDINameDocument/MasterDeviceNames/Model)", "QZ7"),
        (midnam, f"string({bank200}/MIDICommands/ControlChange[@Control='0']/@Value)", "1"),
        (midnam, f"string({bank200}/MIDICommands/ControlChange[@Control='32']/@Value)", "72"),
        (midnam, f"string({bank200}//Patch/@Number)", "201-10"),
        (midnam, f"string({bank200}//Patch/@ProgramChange)", "9"),
        (midnam, f"string({bank200}//Patch/@Name)", "Nine & <x>"),
        (midnam, "count(//PatchBank[@Name='Zero']//Patch)", "1"),  # 130 has no program change
        (names, "string(//Bank[@Number='200']/@Name)", "Two & <hundred>"),
    ]
    for path, expression, expected in cases:
        got = q(path, expression)
        check(got == expected, f"{os.path.basename(path)} {expression}: {got!r}, expected {expected!r}")
    with open(midnam, encoding="utf-8") as f:
        text = f.read()
    check("Two &amp; &lt;hundred&gt;" in text, "bank name not escaped")
    check(text.find("<!DOCTYPE MIDINameDocument") < text.find("<MIDINameDocument"), "no DOCTYPE first")

    check(os.path.dirname(exported) == dest, f"export folder {exported!r}")
    with open(os.path.join(dest, "keep.txt")) as f:
        check(f.read() == "mine", "the export touched what was in its folder")
    copy = os.path.join(exported, "200", "9")
    check(mode(copy) == "444", f"exported copy mode {mode(copy)}")
    check(mode(os.path.join(root, "200", "9")) != "444", "the store's own file became read-only")
    check(probe("read-patch", copy).startswith("1000="), "the exported copy does not read")


with tempfile.TemporaryDirectory(prefix="qz7patch") as folder:
    patch_documents(folder)
    patch_caches(folder)
    patch_store(folder)
print("failures:", len(failures))
sys.exit(1 if failures else 0)
