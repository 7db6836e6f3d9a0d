#!/usr/bin/env python3
"""Runs the allocation workloads once per allocator and case, each in its own process with the
allocator preloaded, and prints the comparison table.

  bench_alloc            quick mode (a few minutes)
  bench_alloc --full     longer runs, three repetitions
  bench_alloc --markdown also print the table as Markdown
"""
import argparse
import json
import os
import platform
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORKLOAD = os.path.join(HERE, "alloc_workload")
VEXA = os.path.normpath(os.path.join(HERE, "..", "lib", "libVexaAlloc.so"))

PEERS = [("glibc", None), ("jemalloc", "libjemalloc.so.2"), ("mimalloc", "libmimalloc.so.2"),
         ("tcmalloc", "libtcmalloc_minimal.so.4")]
CASES = ([f"Small/real_time/threads:{n}" for n in (1, 2, 4, 8)] +
         [f"Medium/real_time/threads:{n}" for n in (1, 2, 4, 8)] +
         ["RealTime/real_time/threads:4"])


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


def run_case(preload, case, reps, min_time):
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)
    if preload:
        env["LD_PRELOAD"] = preload
    cmd = [WORKLOAD, f"--benchmark_filter=^{re.escape(case)}$", "--benchmark_format=json",
           f"--benchmark_repetitions={reps}", f"--benchmark_min_time={min_time}"]
    p = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError(f"{case} failed ({p.returncode}): {p.stderr[-500:]}")
    data = json.loads(p.stdout)
    runs = [b for b in data["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs:
        raise RuntimeError(f"{case}: no results")
    return runs


def summarise(runs):
    mops = [r["mops"] for r in runs]
    p999 = [r["p999_ns"] for r in runs]
    rss = max(r["rss_mib"] for r in runs)
    mean = statistics.mean(mops)
    spread = (max(mops) - min(mops)) / mean * 100 if mean else 0.0
    return {"mops": mean, "spread": spread, "p999": statistics.mean(p999),
            "max": max(r["max_ns"] for r in runs), "rss": rss}


def ratio(x, base):
    return f"{x / base:.2f}" if base else "-"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--full", action="store_true")
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--cases", default="", help="regular expression selecting cases")
    args = ap.parse_args()
    reps, min_time = (3, 1.0) if args.full else (2, 0.2)

    allocators = []
    for name, soname in PEERS:
        if soname is None:
            allocators.append((name, None))
            continue
        path = find_library(soname)
        if path:
            allocators.append((name, path))
        else:
            print(f"# {name}: {soname} not installed, skipped", file=sys.stderr)
    if os.path.exists(VEXA):
        allocators.append(("VexaAlloc", VEXA))
    else:
        print(f"# VexaAlloc: {VEXA} not built, skipped", file=sys.stderr)

    cases = [c for c in CASES if re.search(args.cases, c)]
    print(f"# machine: {machine()}")
    print(f"# {reps} repetitions per case, each allocator in its own process per case "
          f"(LD_PRELOAD); ratios are to glibc (ops/s: higher is better; p99.9 and RSS: lower)")
    rows = []
    header = ("case", "allocator", "Mops/s", "spread%", "x glibc", "p99.9 ns", "x glibc",
              "max ns", "peak RSS MiB", "x glibc")
    fmt = "{:<20} {:<10} {:>8} {:>8} {:>8} {:>9} {:>8} {:>10} {:>12} {:>8}"
    print(fmt.format(*header))
    for case in cases:
        base = None
        for name, path in allocators:
            try:
                s = summarise(run_case(path, case, reps, min_time))
            except (RuntimeError, json.JSONDecodeError, KeyError) as e:
                print(f"# {name} {case}: {e}", file=sys.stderr)
                continue
            if name == "glibc":
                base = s
            short = case.replace("/real_time/threads:", "/t")
            row = (short, name, f"{s['mops']:.2f}", f"{s['spread']:.1f}",
                   ratio(s["mops"], base["mops"]) if base else "-", f"{s['p999']:.0f}",
                   ratio(s["p999"], base["p999"]) if base else "-", f"{s['max']:.0f}",
                   f"{s['rss']:.1f}", ratio(s["rss"], base["rss"]) if base else "-")
            rows.append(row)
            print(fmt.format(*row), flush=True)
    if args.markdown:
        print()
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for r in rows:
            print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
