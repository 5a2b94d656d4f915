#!/usr/bin/env python3
"""Picks regression fixtures from an AFL++ queue (or any folder of inputs).

Runs every input through quarn as the fuzz driver does, groups the inputs
by outcome (status and diagnostic, names and numbers taken out) and, for
each outcome that the seed grammars do not already reach, copies the
smallest input that passes the driver's checks to the fixture folder
under a name made from the outcome.  Inputs that fail the checks are
listed instead: those are findings to look at first.

With --tmin INSTRUMENTED_QUARN (the quarn of build-afl/) each picked input
is first minimised by afl-tmin, which keeps its path through the program.

usage: pick_fixtures.py --quarn PATH QUEUE_DIR [--into DIR] [--max N]
                        [--tmin INSTRUMENTED_QUARN]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import fuzz_grammars as fuzz  # noqa: E402


def slug(outcome):
    text = re.sub(r"[^a-z0-9]+", "-", outcome.lower()).strip("-")
    return (text[:60].rstrip("-") or "empty")


def outcomes_of(paths, quarn, env):
    found = {}
    for path in paths:
        with open(path, "rb") as handle:
            data = handle.read()
        case = fuzz.Case(0, "pick", data, fuzz.Command("dvt", "out.c"), os.path.basename(path))
        outcome, problems, _ = fuzz.run_case(case, quarn, 30, None, env)
        found.setdefault(outcome, []).append((len(data), path, problems))
    return found


def minimised(path, instrumented):
    """The input cut down by afl-tmin, or the input itself."""
    work = tempfile.mkdtemp(prefix="quarn-tmin-")
    try:
        out = os.path.join(work, "min.y")
        env = dict(os.environ, AFL_SKIP_CPUFREQ="1", ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=0")
        subprocess.run(["afl-tmin", "-i", os.path.abspath(path), "-o", out, "-m", "none", "-t", "5000", "--",
                        instrumented, "-dvt", "-o", "out.c", "@@"], cwd=work, env=env,
                       capture_output=True, timeout=600)
        if os.path.exists(out):
            with open(out, "rb") as handle:
                return handle.read()
        with open(path, "rb") as handle:
            return handle.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quarn", required=True)
    parser.add_argument("--into", default=os.path.join(os.path.dirname(HERE), "regressions"))
    parser.add_argument("--max", type=int, default=20)
    parser.add_argument("--tmin", default="")
    parser.add_argument("queue")
    args = parser.parse_args()
    env = fuzz.environment()
    quarn = os.path.abspath(args.quarn)
    seeds_dir = os.path.join(os.path.dirname(HERE), "seeds")
    seeds = [os.path.join(seeds_dir, n) for n in sorted(os.listdir(seeds_dir))]
    known = set(outcomes_of(seeds, quarn, env))
    inputs = [os.path.join(args.queue, n) for n in sorted(os.listdir(args.queue))
              if os.path.isfile(os.path.join(args.queue, n)) and not n.startswith(".")]
    picked = 0
    for outcome, entries in sorted(outcomes_of(inputs, quarn, env).items()):
        for size, path, problems in entries:
            if problems:
                print("FINDING %s: %s" % (path, "; ".join(p.splitlines()[0] for p in problems)))
        if outcome in known or picked >= args.max:
            continue
        clean = sorted((size, path) for size, path, problems in entries if not problems)
        if not clean:
            continue
        status, _, message = outcome.partition(" ")
        name = "afl-status%s-%s.y" % (status, slug(message))
        target = os.path.join(args.into, name)
        if os.path.exists(target):
            continue
        if args.tmin:
            data = minimised(clean[0][1], os.path.abspath(args.tmin))
        else:
            with open(clean[0][1], "rb") as source:
                data = source.read()
        with open(target, "wb") as sink:
            sink.write(data)
        picked += 1
        print("picked %s (%d bytes) for: %s" % (name, len(data), outcome))
    print("%d fixtures picked" % picked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
