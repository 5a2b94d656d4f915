#!/usr/bin/env python3
"""Two generated parsers side by side: a baseline against the working tree.

For every grammar both quarns write a parser ("base" and "new"); both are
compiled alike with parse_speed.c and run on one and the same token stream
(gen_sentences.py, checked against the base parser's tables):

  - tokens per second in interleaved rounds (base, new, then new, base in
    the next round, and so on), so that a change of the machine's load hits
    both alike; the medians of each side and the median of the per-round
    ratios new/base;
  - instructions per token in yyparse without the lexer (callgrind, yyparse
    inclusive minus yylex inclusive);
  - branches and mispredicted branches per token in yyparse, conditional
    and indirect (cachegrind --branch-sim=yes, yyparse's own lines; the
    lexer is a function of its own in another file and is not counted);
  - the bytes of the parser's tables in the executable (every yy* object
    of the read-only data, as nm lists them) and the allocations while
    parsing.

The baseline is a quarn built from a commit (--base-commit, extracted with
git archive and built under the work folder once), or a given binary
(--base-quarn).  Each quarn reads the skeletons of its own build.

    ab_bench.py [--base-commit 4dcee95] [--rounds 9] default
    ab_bench.py --base-quarn OLD/bin/quarn --quarn build/bin/quarn mixed-1000.y
    ab_bench.py --base-quarn build/bin/quarn --new-options=--direct shared

--new-options gives the new side's quarn options: with --direct and the
same quarn on both sides, the parser written as code against the table
parser.

Grammars are named as for run_bench.py (PATH.y, shared, gen:P:N[:S],
default).
"""

import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_bench  # noqa: E402

ROOT = run_bench.ROOT
SIDES = ("base", "new")


def build_base(commit, work):
    """A quarn built from `commit`, once; returns the binary's path."""
    full = run_bench.run(["git", "-C", ROOT, "rev-parse", "--short", commit]).stdout.strip()
    src = os.path.join(work, "base-" + full)
    binary = os.path.join(src, "build", "bin", "quarn")
    if os.path.exists(binary):
        return binary
    shutil.rmtree(src, ignore_errors=True)
    os.makedirs(src)
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", full], stdout=subprocess.PIPE)
    run_bench.run(["tar", "-x", "-C", src], stdin=archive.stdout)
    archive.wait()
    run_bench.run(["cmake", "-S", src, "-B", os.path.join(src, "build"),
                   "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DQUARN_TESTS=OFF"])
    run_bench.run(["cmake", "--build", os.path.join(src, "build"), "-j8", "--target", "quarn"])
    return binary


def make_parser(quarn, grammar, d, cc, options=()):
    """quarn's parser for `grammar` in folder d (quarn given `options`),
    compiled with parse_speed.c."""
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    name = os.path.basename(grammar)
    os.symlink(os.path.abspath(grammar), os.path.join(d, name))
    run_bench.run([os.path.abspath(quarn)] + list(options) + [name], cwd=d,
                  env=run_bench.quarn_env(quarn))
    parsers = [f for f in os.listdir(d) if f.endswith(".c")]
    if len(parsers) != 1:
        raise RuntimeError("no parser made in " + d)
    parser = os.path.join(d, parsers[0])
    exe = os.path.join(d, "parse_speed")
    run_bench.run([cc, "-O2", "-g", "-w", "-o", exe, parser, os.path.join(HERE, "parse_speed.c"),
                   "-Wl,--wrap=malloc,--wrap=realloc,--wrap=calloc"], cwd=d)
    return parser, exe


def run_speed(exe, stream, tokens):
    out = run_bench.run([exe, stream, str(tokens)]).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines())}


def table_bytes(exe):
    """Bytes of the yy* objects in the read-only data of the executable."""
    out = run_bench.run(["nm", "-S", exe]).stdout
    total = 0
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in ("r", "R") and parts[3].startswith("yy"):
            total += int(parts[1], 16)
    return total


def instructions_per_token(exe, stream, tokens, d):
    _, inc, _ = run_bench.callgrind([exe, stream, str(tokens)], d, None,
                                    os.path.join(d, "callgrind.out"))
    return (inc.get("yyparse", 0) - inc.get("yylex", 0)) / tokens


def branches_per_token(exe, stream, tokens, d):
    """Per token in yyparse: conditional branches, their mispredictions,
    indirect branches, their mispredictions."""
    out_file = os.path.join(d, "cachegrind.out")
    run_bench.run(["valgrind", "--tool=cachegrind", "--cache-sim=no", "--branch-sim=yes",
                   "--cachegrind-out-file=" + out_file, exe, stream, str(tokens)], cwd=d)
    # The raw file: "fn=" lines, then "line Ir Bc Bcm Bi Bim" lines.
    events = None
    counts = [0, 0, 0, 0]
    in_yyparse = False
    with open(out_file) as f:
        for line in f:
            if line.startswith("events:"):
                events = line.split()[1:]
            elif line.startswith("fn="):
                in_yyparse = line.strip() == "fn=yyparse"
            elif in_yyparse and line[:1].isdigit():
                values = line.split()[1:]
                for i, name in enumerate(("Bc", "Bcm", "Bi", "Bim")):
                    k = events.index(name)
                    if k < len(values):
                        counts[i] += int(values[k])
    return [c / tokens for c in counts]


def measure(grammar, args, quarns, work):
    stem = os.path.splitext(os.path.basename(grammar))[0]
    result = {"grammar": os.path.basename(grammar)}
    builds = {}
    for side in SIDES:
        d = os.path.join(work, "ab", stem, side)
        options = args.new_options.split() if side == "new" else []
        builds[side] = (d,) + make_parser(quarns[side], grammar, d, args.cc, options)
    stream = os.path.join(work, "ab", stem, "tokens.bin")
    run_bench.run([sys.executable, os.path.join(HERE, "gen_sentences.py"), grammar,
                   builds["base"][1], "-o", stream, "--tokens", "200000"])
    speeds = {side: [] for side in SIDES}
    facts = {}
    for k in range(args.rounds):
        for side in (SIDES if k % 2 == 0 else SIDES[::-1]):
            facts[side] = run_speed(builds[side][2], stream, args.tokens)
            speeds[side].append(facts[side]["tokens_per_second"])
    result["tokens"] = int(facts["new"]["tokens"])
    if int(facts["base"]["tokens"]) != result["tokens"]:
        raise RuntimeError("the two parsers parsed different streams")
    result["ratios"] = [n / b for b, n in zip(speeds["base"], speeds["new"])]
    result["ratio_median"] = statistics.median(result["ratios"])
    for side in SIDES:
        d, _, exe = builds[side]
        r = {"tokens_per_second": speeds[side],
             "median": statistics.median(speeds[side]),
             "allocations": int(facts[side]["allocations"]),
             "table_bytes": table_bytes(exe)}
        result[side] = r
    return result, builds, stream


def valgrind_figures(entry, builds, stream, tokens, args):
    for side in SIDES:
        d, _, exe = builds[side]
        if not args.no_callgrind:
            entry[side]["instructions_per_token"] = instructions_per_token(exe, stream, tokens, d)
        if not args.no_cachegrind:
            entry[side]["branches_per_token"] = branches_per_token(exe, stream, tokens, d)


def markdown(results):
    lines = [
        "| grammar | tokens | base tokens/s | new tokens/s | new/base (median of rounds) "
        "| instructions/token base → new | mispredicted branches/token base → new "
        "| table bytes base → new | allocations |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for r in results:
        b, n = r["base"], r["new"]

        def pair(key, fmt):
            if key not in b:
                return "—"
            return (fmt % b[key]) + " → " + (fmt % n[key])
        if "branches_per_token" in b:
            miss = "%.2f → %.2f" % (b["branches_per_token"][1] + b["branches_per_token"][3],
                                    n["branches_per_token"][1] + n["branches_per_token"][3])
        else:
            miss = "—"
        lines.append("| %s | %s | %s | %s | %.3f × | %s | %s | %s | %d / %d |" % (
            r["grammar"], "{:,}".format(r["tokens"]), "{:,}".format(int(b["median"])),
            "{:,}".format(int(n["median"])), r["ratio_median"],
            pair("instructions_per_token", "%.1f"), miss,
            "{:,} → {:,}".format(b["table_bytes"], n["table_bytes"]),
            b["allocations"], n["allocations"]))
    return "\n".join(lines) + "\n"


def main():
    ap = run_bench.argument_parser(__doc__)
    ap.add_argument("--base-quarn", help="the baseline binary (else built from --base-commit)")
    ap.add_argument("--base-commit", default="4dcee95")
    ap.add_argument("--new-options", default="",
                    help="quarn's options for the new side, e.g. --direct")
    ap.add_argument("--rounds", type=int, default=9)
    ap.add_argument("--tokens", type=int, default=2000000)
    ap.add_argument("--jobs", type=int, default=4, help="valgrind runs at a time")
    ap.add_argument("--no-callgrind", action="store_true")
    ap.add_argument("--no-cachegrind", action="store_true")
    args = ap.parse_args()

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    quarns = {"base": args.base_quarn or build_base(args.base_commit, work),
              "new": args.quarn}
    results, pending = [], []
    # The timed rounds run one grammar at a time with nothing else of ours
    # running; the valgrind runs, which count rather than time, follow in
    # parallel.
    for grammar in run_bench.resolve_grammars(args.grammars, work):
        print("==", grammar, file=sys.stderr, flush=True)
        entry, builds, stream = measure(grammar, args, quarns, work)
        results.append(entry)
        pending.append((entry, builds, stream))
        print("   %.3f x" % entry["ratio_median"], file=sys.stderr, flush=True)
    if not (args.no_callgrind and args.no_cachegrind):
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(valgrind_figures, e, b, s, e["tokens"], args)
                       for e, b, s in pending]
            for f in futures:
                f.result()
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    sys.stdout.write(markdown(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
