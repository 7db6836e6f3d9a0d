"""What the products' editor tests share: vexahost's editor command run with a script of input
events, the window's PNG read back as pixels and the parameter values the command prints.
A test reaches it with sys.path.insert(0, <repository>/tests/support)."""
import os
import re
import subprocess

import numpy as np


def png(path):
    """RGB pixels through ImageMagick, rows top to bottom, as ints."""
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True)
    w, h = (int(v) for v in size.stdout.split())
    return np.frombuffer(out, dtype=np.uint8).reshape(h, w, 3).astype(int)


def open_editor(host, plugin, tmp, name, *args, events=None):
    """`vexahost editor` on the plug-in with the arguments and the events (a list of lines or
    a script's text) in the folder `tmp`. Returns (pixels, {parameter id: value}, None), or
    (None, {}, what went wrong)."""
    out = os.path.join(tmp, name + ".png")
    cmd = [host, "editor", plugin, "--png", out, *args]
    if events is not None:
        script = os.path.join(tmp, name + ".events")
        with open(script, "w") as f:
            f.write(events if isinstance(events, str) else "\n".join(events) + "\n")
        cmd += ["--events", script]
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        return None, {}, "%s: vexahost editor failed: %s %s" % (name, r.stdout, r.stderr.strip())
    values = {}
    for line in r.stdout.splitlines():
        m = re.match(r"\s+(\d+)\s+.*?\s(-?[0-9.e+-]+)$", line)
        if m:
            values[int(m.group(1))] = float(m.group(2))
    return png(out), values, None
