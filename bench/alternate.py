#!/usr/bin/env python3
"""Runs a benchmark of two builds by turns in the same minutes and sets their figures side by side.

Every line a benchmark prints as "figure: <what> = <value> ..." is one figure; the table gives
the median of each build's runs and the ratio change / base, with the machine's load average.

    bench/alternate.py [--runs N] [--callgrind [--keep DIR]] BASE_DIR CHANGE_DIR -- bench/bench_tabswitch [args...]

The command's first word is looked up below each build folder (BASE_DIR/bench/bench_tabswitch).
With --callgrind, each run is made under callgrind with instrumentation off until the
benchmark turns it on (so a benchmark that does, such as bench_tabswitch, prints the
instructions of what it measures), in a folder of its own for callgrind's dump files. --keep
keeps each run's folder below DIR (DIR/base-1, DIR/change-1, ...) with the benchmark's
output in it (output.txt), and callgrind's dumps for callgrind_annotate.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

FIGURE = re.compile(r"^figure:\s*(.*?)\s*=\s*([-+0-9.eE]+)")


CALLGRIND = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--trace-children=yes"]


def run(build, command, callgrind=False, folder=None):
    program = os.path.abspath(os.path.join(build, command[0]))
    line = [program] + command[1:]
    if callgrind:
        line = CALLGRIND + line
    done = subprocess.run(line, capture_output=True, text=True, cwd=folder)
    out = done.stdout
    if folder:
        with open(os.path.join(folder, "output.txt"), "w") as kept:
            kept.write(out)
    if done.returncode != 0:
        print(f"{program} ended with code {done.returncode}:\n{done.stderr[-2000:]}", file=sys.stderr)
    figures = {}
    for line in out.splitlines():
        match = FIGURE.match(line)
        if match:
            figures[match.group(1)] = float(match.group(2))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--callgrind", action="store_true", help="run each build under callgrind")
    parser.add_argument("--keep", help="keep each run's output (and callgrind's dumps) below this folder")
    parser.add_argument("base")
    parser.add_argument("change")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    results = {"base": [], "change": []}
    loads = []
    for i in range(args.runs):
        for name in ("base", "change"):
            loads.append(os.getloadavg()[0])
            folder = None
            if args.keep:
                folder = os.path.join(args.keep, f"{name}-{i + 1}")
                os.makedirs(folder, exist_ok=True)
            elif args.callgrind:
                folder = tempfile.mkdtemp(prefix="alternate-callgrind-")
            results[name].append(run(getattr(args, name), command, args.callgrind, folder))
            if folder and not args.keep:
                shutil.rmtree(folder, ignore_errors=True)
            print(f"run {i + 1} {name} done (load {loads[-1]:.1f})", file=sys.stderr)
    labels = [label for label in results["base"][0] if all(label in r for r in results["change"])]
    print(f"{' '.join(command)}: {args.runs} runs of each build by turns{' under callgrind' if args.callgrind else ''}, "
          f"medians; load average {min(loads):.1f}-{max(loads):.1f} on {os.cpu_count()} cores "
          f"(at each run's start: {' '.join(f'{load:.1f}' for load in loads)})")
    width = max([70] + [len(label) for label in labels])
    print(f"{'figure':{width}s} {'base':>10s} {'change':>10s} {'ratio':>7s}")
    for label in labels:
        base = statistics.median(r[label] for r in results["base"])
        change = statistics.median(r[label] for r in results["change"])
        ratio = change / base if base else float("nan")
        print(f"{label:{width}s} {base:10.3f} {change:10.3f} {ratio:7.3f}")


if __name__ == "__main__":
    main()
