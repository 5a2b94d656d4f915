#!/usr/bin/env python3
"""Generation cost of the gen_kinds.py grammars as they double.

For each shape and number of kinds: quarn's instructions (callgrind, which
repeats exactly), the median wall time of several runs and the peak
resident memory, and the ratio of each to the size before it: a ratio
near 2 is linear growth.

    kinds_ladder.py QUARN [--shapes assign,nest,decl] [--kinds 1000,2000,4000,8000] [--runs 5]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_kinds  # noqa: E402


def measure(quarn, grammar, directory, runs):
    out = os.path.join(directory, "out.c")
    callgrind = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                quarn, "-o", out, grammar], capture_output=True, text=True)
    instructions = int(re.search(r"Collected : (\d+)", callgrind.stderr).group(1))
    times, peaks = [], []
    for _ in range(runs):
        timed = subprocess.run(["/usr/bin/time", "-f", "%e %M", quarn, "-o", out, grammar],
                               capture_output=True, text=True)
        seconds, peak = timed.stderr.split()[-2:]
        times.append(float(seconds))
        peaks.append(int(peak))
    return instructions, statistics.median(times), max(peaks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quarn")
    parser.add_argument("--shapes", default="assign,nest,decl")
    parser.add_argument("--kinds", default="1000,2000,4000,8000")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    print("| shape | kinds | instructions | x | median s | peak kB | x |")
    print("|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory(prefix="kinds-ladder-") as directory:
        for shape in args.shapes.split(","):
            before = None
            for kinds in [int(k) for k in args.kinds.split(",")]:
                grammar = os.path.join(directory, "%s-%d.y" % (shape, kinds))
                with open(grammar, "w") as f:
                    f.write(gen_kinds.grammar(shape, kinds))
                figures = measure(args.quarn, grammar, directory, args.runs)
                ratios = ("%.2f" % (figures[0] / before[0]), "%.2f" % (figures[2] / before[2])) \
                    if before else ("", "")
                print("| %s | %d | %s | %s | %.2f | %s | %s |" % (
                    shape, kinds, format(figures[0], ","), ratios[0], figures[1],
                    format(figures[2], ","), ratios[1]))
                before = figures


if __name__ == "__main__":
    main()
