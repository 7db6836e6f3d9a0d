#!/usr/bin/env python3
"""Runs the allocation workloads under each allocator, each run in a process of its own with the
allocator preloaded, and prints the comparison table.

First, for every allocator, a short run with alloc_count preloaded in front of it counts which
library served the workload's operator new and delete calls; an allocator that did not serve
them all is reported and left out of the table.

Then every case runs --reps times per allocator, the allocators taking turns within each round
so that a change in the machine's load falls on all of them alike. The table gives the median.

  bench_alloc                 all cases, 3 rounds of 1 s
  bench_alloc --quick         1 round of 0.3 s
  bench_alloc --cases REGEX   only the cases whose name matches
  bench_alloc --markdown      the table as Markdown as well
"""
import argparse
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORKLOAD = os.path.join(HERE, "alloc_workload")
LIB = os.path.normpath(os.path.join(HERE, "..", "lib"))
VEXA = os.path.join(LIB, "libVexaAlloc.so")
COUNT = os.path.join(LIB, "liballoc_count.so")

# name, preloaded library (soname), the file that must serve operator new
PEERS = [("glibc", None, "libstdc++.so"), ("jemalloc", "libjemalloc.so.2", "libjemalloc.so"),
         ("mimalloc", "libmimalloc.so.2", "libmimalloc.so"),
         ("tcmalloc", "libtcmalloc_minimal.so.4", "libtcmalloc_minimal.so")]
CASES = ([f"SmallSame/real_time/threads:{n}" for n in (1, 2, 4, 8)] +
         [f"SmallCross/real_time/threads:{n}" for n in (2, 4, 8)] +
         [f"MediumSame/real_time/threads:{n}" for n in (1, 2, 4, 8)] +
         [f"MediumCross/real_time/threads:{n}" for n in (2, 4, 8)])
CHECK_CASE = "SmallCross/real_time/threads:2"


def find_library(soname):
    try:
        out = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    except OSError:
        out = ""
    for line in out.splitlines():
        line = line.strip()
        if line.startswith(soname + " ") and "x86-64" in line:
            return line.split("=>")[-1].strip()
    for d in ("/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib"):
        p = os.path.join(d, soname)
        if os.path.exists(p):
            return p
    return None


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    mem = ""
    try:
        with open("/proc/meminfo") as f:
            kb = int(f.readline().split()[1])
            mem = f", {kb / 1048576:.0f} GiB RAM"
    except (OSError, ValueError, IndexError):
        pass
    libc = " ".join(platform.libc_ver())
    return f"{model}, {os.cpu_count()} CPUs{mem}, Linux {platform.release()}, {libc}"


def load():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "?"


def run(preload, case, min_time, extra_preload=None):
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)
    libs = [p for p in (extra_preload, preload) if p]
    if libs:
        env["LD_PRELOAD"] = " ".join(libs)
    cmd = [WORKLOAD, f"--benchmark_filter=^{re.escape(case)}$", "--benchmark_format=json",
           f"--benchmark_min_time={min_time}"]
    p = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError(f"{case} failed ({p.returncode}): {p.stderr[-500:]}")
    runs = [b for b in json.loads(p.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs:
        raise RuntimeError(f"{case}: no results")
    r = runs[-1]
    return {"mops": r["ops"] / r["wall_ns"] * 1e3, "cpu": r["ops"] / r["cpu_ns"] * 1e3,
            "rss": r["rss_mib"], "ops": r["ops"],
            "remote": r.get("handed", 0) / r["ops"] * 100, "stderr": p.stderr}


def check(name, path, server):
    """Counts who serves operator new and delete; returns an error text or None."""
    try:
        r = run(path, CHECK_CASE, 0.05, extra_preload=COUNT)
    except (RuntimeError, json.JSONDecodeError, KeyError) as e:
        return str(e)
    served = {}
    for line in r["stderr"].splitlines():
        parts = line.split(" ", 3)
        if len(parts) == 4 and parts[0] == "alloc_count":
            served[parts[1]] = (int(parts[2]), parts[3])
    for sym in ("_Znwm", "_ZdlPv"):
        if sym not in served:
            return f"alloc_count saw no {sym} (not preloaded?)"
        calls, lib = served[sym]
        if server not in os.path.basename(lib):
            return f"{sym} served by {lib}, not by {server}"
        if calls < r["ops"]:
            return f"{sym}: {calls} calls counted, fewer than the {r['ops']:.0f} the workload made"
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--reps", type=int, default=None)
    ap.add_argument("--min-time", type=float, default=None)
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--cases", default="", help="regular expression selecting cases")
    ap.add_argument("--allocators", default="", help="regular expression selecting allocators")
    args = ap.parse_args()
    reps = args.reps or (1 if args.quick else 3)
    min_time = args.min_time or (0.3 if args.quick else 1.0)

    allocators = []
    for name, soname, server in PEERS + [("VexaAlloc", VEXA, "libVexaAlloc.so")]:
        if not re.search(args.allocators, name):
            continue
        path = None
        if soname:
            path = soname if os.path.isabs(soname) else find_library(soname)
            if not path or not os.path.exists(path):
                print(f"# {name}: {soname} not found, skipped", file=sys.stderr)
                continue
        err = check(name, path, server)
        if err:
            print(f"# {name}: left out, it does not serve the workload: {err}", file=sys.stderr)
            continue
        print(f"# {name}: serves operator new and delete ({os.path.basename(path or server)})")
        allocators.append((name, path))

    cases = [c for c in CASES if re.search(args.cases, c)]
    started = datetime.datetime.now().astimezone()
    print(f"# machine: {machine()}")
    print(f"# date: {started:%Y-%m-%d %H:%M %Z}; load average at start: {load()}")
    print(f"# {reps} round(s) of {min_time} s per case and allocator, the allocators taking turns; "
          f"median Mops/s (million new+delete pairs per second, all threads), spread = "
          f"(max - min) / median, Mops/CPU-s = the same pairs per second of processor time "
          f"summed over the threads (what one thread does while it runs; the load moves it less), "
          f"peak RSS of the process, remote frees = share of the blocks "
          f"freed by another thread than the one that made them (the cross cases ask for 50%; "
          f"a thread whose ring to a busy neighbour is full frees the block itself)")
    header = ("case", "threads", "allocator", "Mops/s", "spread%", "x glibc", "x mimalloc",
              "Mops/CPU-s", "peak RSS MiB", "remote frees%")
    fmt = "{:<12} {:>7} {:<10} {:>8} {:>8} {:>8} {:>10} {:>10} {:>12} {:>13}"
    print(fmt.format(*header))
    rows = []
    for case in cases:
        results = {name: [] for name, _ in allocators}
        for _ in range(reps):
            for name, path in allocators:
                try:
                    results[name].append(run(path, case, min_time))
                except (RuntimeError, json.JSONDecodeError, KeyError) as e:
                    print(f"# {name} {case}: {e}", file=sys.stderr)
        summary = {}
        for name, rs in results.items():
            if rs:
                mops = [r["mops"] for r in rs]
                med = statistics.median(mops)
                summary[name] = {"mops": med, "spread": (max(mops) - min(mops)) / med * 100,
                                 "cpu": statistics.median(r["cpu"] for r in rs),
                                 "rss": max(r["rss"] for r in rs),
                                 "remote": statistics.median(r["remote"] for r in rs)}
        kind, threads = case.split("/real_time/threads:")
        for name, _ in allocators:
            s = summary.get(name)
            if not s:
                continue
            rel = lambda base: (f"{s['mops'] / summary[base]['mops']:.2f}"
                                if base in summary else "-")
            row = (kind, threads, name, f"{s['mops']:.2f}", f"{s['spread']:.0f}", rel("glibc"),
                   rel("mimalloc"), f"{s['cpu']:.2f}", f"{s['rss']:.1f}", f"{s['remote']:.0f}")
            rows.append(row)
            print(fmt.format(*row), flush=True)
    print(f"# load average at end: {load()}")
    if args.markdown:
        print()
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for r in rows:
            print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
