#!/usr/bin/env python3
"""Instructions per token of each source line of a generated parser.

Compiles PARSER.c (without its #line directives, so that the lines of the
skeleton are attributed to the parser file itself) with parse_speed.c, runs
it under callgrind on TOKENS.bin and prints the costliest lines of the
parser file in instructions per parsed token.  With --branches it runs
cachegrind with its branch simulator instead and adds, per token and line,
the conditional branches executed and the mispredicted conditional and
indirect branches.

    profile_parser.py PARSER.c TOKENS.bin [--tokens-wanted N] [--top K] [--branches]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("parser")
    ap.add_argument("tokens")
    ap.add_argument("--tokens-wanted", type=int, default=300000)
    ap.add_argument("--top", type=int, default=30)
    ap.add_argument("--cc", default="gcc")
    ap.add_argument("--branches", action="store_true")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="profile-parser-") as d:
        source = os.path.join(d, "parser.c")
        with open(args.parser, encoding="latin-1") as f, \
                open(source, "w", encoding="latin-1") as out:
            for line in f:
                out.write("\n" if line.startswith("#line") else line)
        exe = os.path.join(d, "parse_speed")
        subprocess.run([args.cc, "-O2", "-g", "-w", "-o", exe, source,
                        os.path.join(HERE, "parse_speed.c"),
                        "-Wl,--wrap=malloc,--wrap=realloc,--wrap=calloc"], check=True)
        out = subprocess.run([exe, args.tokens, str(args.tokens_wanted)], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
        tokens = int(dict(l.split() for l in out.splitlines())["tokens"])
        profile = os.path.join(d, "profile.out")
        if args.branches:
            tool = ["valgrind", "--tool=cachegrind", "--cache-sim=no", "--branch-sim=yes",
                    "--cachegrind-out-file=" + profile]
            annotate = ["cg_annotate", "--auto=yes", "--context=0", "--show-percs=no", profile]
        else:
            tool = ["valgrind", "--tool=callgrind", "--dump-instr=yes",
                    "--callgrind-out-file=" + profile]
            annotate = ["callgrind_annotate", "--auto=yes", "--context=0", "--show-percs=no",
                        profile]
        subprocess.run(tool + [exe, args.tokens, str(args.tokens_wanted)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        text = subprocess.run(annotate, check=True, stdout=subprocess.PIPE, text=True).stdout
    # Lines of the annotated parser file: the event counts (Ir, or Ir Bc
    # Bcm Bi Bim), then the source text.
    events = 5 if args.branches else 1
    rows = []
    in_parser = False
    for line in text.splitlines():
        if re.match(r"-- (Auto|User)-annotated source:", line):
            in_parser = line.strip().endswith("parser.c")
            continue
        if not in_parser:
            continue
        fields = line.split(None, events)
        if len(fields) <= events or not all(re.fullmatch(r"[\d,]+|\.", f) for f in fields[:events]):
            continue
        src = fields[events].strip()
        if src.startswith("=>") or "events annotated" in src:
            continue
        counts = [0 if f == "." else int(f.replace(",", "")) for f in fields[:events]]
        rows.append((counts, src))
    total = sum(c[0] for c, _ in rows)
    head = "%d tokens; %.1f instructions per token in the parser file" % (tokens, total / tokens)
    if args.branches:
        head += "; %.2f conditional and %.2f indirect branches mispredicted per token" % (
            sum(c[2] for c, _ in rows) / tokens, sum(c[4] for c, _ in rows) / tokens)
    print(head + "\n")
    if args.branches:
        print("| instructions/token | conditional branches/token | mispredicted | "
              "mispredicted indirect | line |")
        print("|---:|---:|---:|---:|---|")
    else:
        print("| instructions/token | line |")
        print("|---:|---|")
    for counts, src in sorted(rows, key=lambda r: -r[0][0])[:args.top]:
        text = "`%s`" % src.replace("|", "\\|")
        if args.branches:
            print("| %.2f | %.2f | %.3f | %.3f | %s |" % (
                counts[0] / tokens, counts[1] / tokens, counts[2] / tokens, counts[4] / tokens, text))
        else:
            print("| %.2f | %s |" % (counts[0] / tokens, text))


if __name__ == "__main__":
    sys.exit(main())
