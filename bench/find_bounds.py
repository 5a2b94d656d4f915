#!/usr/bin/env python3
"""Where do generated grammars reach quarn's 16-bit bounds?

For each profile, searches the --rules size of gen_grammar.py between --low
and --high for the largest grammar that quarn still accepts, and reports the
figures of that grammar (rules, states, YYLAST) and the message with which
the next larger size fails (too many items, states or gotos, or the packed
table of 32700 cells).

    find_bounds.py --quarn build/bin/quarn keyword mixed expr
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from run_bench import quarn_env, table_facts  # noqa: E402


def attempt(quarn, profile, rules, seed, work):
    d = os.path.join(work, "%s-%d" % (profile, rules))
    os.makedirs(d, exist_ok=True)
    grammar = os.path.join(d, "g.y")
    subprocess.run([sys.executable, os.path.join(HERE, "gen_grammar.py"),
                    "--profile", profile, "--rules", str(rules), "--seed",
                    str(seed), "-o", grammar], check=True)
    p = subprocess.run([os.path.abspath(quarn), "g.y"], cwd=d, env=quarn_env(quarn),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    facts = {}
    if p.returncode == 0:
        with open(os.path.join(d, "g.c"), encoding="latin-1") as f:
            facts = table_facts(f.read())
    with open(grammar) as f:
        m = re.search(r"; (\d+) rules", f.readline())
    facts["generated_rules"] = int(m.group(1))
    return p.returncode, p.stderr.strip().splitlines()[-1:] , facts


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("profiles", nargs="*", default=["keyword", "mixed", "expr"])
    ap.add_argument("--quarn", default=os.path.join(os.path.dirname(HERE), "build", "bin", "quarn"))
    ap.add_argument("--low", type=int, default=1000)
    ap.add_argument("--high", type=int, default=20000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--step", type=int, default=50,
                    help="stop when the interval is this narrow")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="bounds-") as work:
        for profile in args.profiles:
            low, high = args.low, args.high
            status, message, facts = attempt(args.quarn, profile, high, args.seed, work)
            if status == 0:
                print("%s: %d rules still fit: %s" % (profile, high, facts))
                continue
            fail_message, fail_size = message, high
            good = None
            while high - low > args.step:
                mid = (low + high) // 2
                status, message, facts = attempt(args.quarn, profile, mid, args.seed, work)
                if status == 0:
                    low, good = mid, facts
                else:
                    high, fail_message, fail_size = mid, message, mid
            print("%s: largest accepted near %d rules: %s" % (profile, low, good))
            print("%s: at %d rules: %s" % (profile, fail_size,
                                           " ".join(fail_message)))


if __name__ == "__main__":
    main()
