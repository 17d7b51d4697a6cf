#!/usr/bin/env python3
"""Runs a benchmark of two builds by turns in the same minutes and sets their figures side by side.

Every line a benchmark prints as "figure: <what> = <value> ..." is one figure; the table gives
the median of each build's runs and the ratio change / base, with the machine's load average.

    bench/alternate.py [--runs N] BASE_DIR CHANGE_DIR -- bench/bench_tabswitch [args...]

The command's first word is looked up below each build folder (BASE_DIR/bench/bench_tabswitch).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

FIGURE = re.compile(r"^figure:\s*(.*?)\s*=\s*([-+0-9.eE]+)")


def run(build, command):
    program = os.path.join(build, command[0])
    out = subprocess.run([program] + command[1:], capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        match = FIGURE.match(line)
        if match:
            figures[match.group(1)] = float(match.group(2))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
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
            results[name].append(run(getattr(args, name), command))
            print(f"run {i + 1} {name} done (load {loads[-1]:.1f})", file=sys.stderr)
    labels = [label for label in results["base"][0] if all(label in r for r in results["change"])]
    print(f"{' '.join(command)}: {args.runs} runs of each build by turns, medians; "
          f"load average {min(loads):.1f}-{max(loads):.1f} on {os.cpu_count()} cores")
    print(f"{'figure':70s} {'base':>10s} {'change':>10s} {'ratio':>7s}")
    for label in labels:
        base = statistics.median(r[label] for r in results["base"])
        change = statistics.median(r[label] for r in results["change"])
        ratio = change / base if base else float("nan")
        print(f"{label:70s} {base:10.3f} {change:10.3f} {ratio:7.3f}")


if __name__ == "__main__":
    main()
