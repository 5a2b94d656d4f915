#!/usr/bin/env python3
"""Instructions per token of each source line of a generated parser.

Compiles PARSER.c (without its #line directives, so that the lines of the
skeleton are attributed to the parser file itself) with parse_speed.c, runs
it under callgrind on TOKENS.bin and prints the costliest lines of the
parser file in instructions per parsed token.

    profile_parser.py PARSER.c TOKENS.bin [--tokens N] [--top K]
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
        profile = os.path.join(d, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--dump-instr=yes",
                        "--callgrind-out-file=" + profile, exe, args.tokens,
                        str(args.tokens_wanted)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        text = subprocess.run(["callgrind_annotate", "--auto=yes", "--context=0",
                               "--show-percs=no", profile], check=True,
                              stdout=subprocess.PIPE, text=True).stdout
    rows = []
    in_parser = False
    for line in text.splitlines():
        if re.match(r"-- (Auto|User)-annotated source:", line):
            in_parser = line.strip().endswith("parser.c")
            continue
        if not in_parser:
            continue
        m = re.match(r"^\s*([\d,]+)\s+(.*)$", line)
        if m and not m.group(2).startswith("=>") and "events annotated" not in m.group(2):
            rows.append((int(m.group(1).replace(",", "")), m.group(2).strip()))
    total = sum(c for c, _ in rows)
    print("%d tokens; %.1f instructions per token in the parser file\n" % (tokens, total / tokens))
    print("| instructions/token | line |")
    print("|---:|---|")
    for cost, src in sorted(rows, key=lambda r: -r[0])[:args.top]:
        print("| %.2f | `%s` |" % (cost / tokens, src.replace("|", "\\|")))


if __name__ == "__main__":
    sys.exit(main())
