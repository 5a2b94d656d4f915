#!/usr/bin/env python3
"""Checks that the -g graph is a Graphviz graph of the automaton.

For every fixture grammar and for a generated grammar of several hundred
states, quarn runs with -v -g; Graphviz's own reader (gc) must read the
.dot file and count one node per state of the report and one edge per
shift and goto line of the report, and for the small fixtures dot must
render it as SVG. Skipped (status 77) when Graphviz is not installed.

    check_graphs.py QUARN SKELETONS FIXTURE_DIR
"""
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile


def generated_grammar():
    """A seeded grammar of 150 nonterminals over 60 tokens."""
    rng = random.Random(3)
    lines = ["%token " + " ".join("T%d" % i for i in range(60)), "%%",
             "s : list ;", "list : item | list item ;",
             "item : " + " | ".join("n%d" % i for i in range(0, 150, 10)) + " ;"]
    for i in range(150):
        alternatives = []
        for _ in range(3):
            pool = ["T%d" % rng.randrange(60)] + (["n%d" % rng.randrange(i + 1, 150)] if i < 149 else [])
            alternatives.append(" ".join(rng.choice(pool) for _ in range(rng.randint(1, 4))))
        lines.append("n%d : %s ;" % (i, " | ".join(alternatives)))
    return "\n".join(lines) + "\n"


def check(quarn, skeletons, grammar, directory, render, problems):
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"))
    subprocess.run([quarn, "-v", "-g", "-o", "g.c", grammar], cwd=directory, env=env,
                   capture_output=True, check=True, timeout=300)
    with open(os.path.join(directory, "g.out")) as report:
        text = report.read()
    states = len(re.findall(r"^state \d+$", text, re.M))
    # A literal name may hold a blank: ' '.
    transitions = len(re.findall(r"^    (?:'(?:\\.|[^'\\])+'|\S+) *\t(?:shift|goto)  \d+$",
                                 text, re.M))
    counted = subprocess.run(["gc", "-n", "-e", "g.dot"], cwd=directory, capture_output=True,
                             text=True, timeout=60)
    numbers = counted.stdout.split()
    label = os.path.basename(grammar)
    if counted.returncode != 0 or numbers[:2] != [str(states), str(transitions)]:
        problems.append("%s: gc says %r %s, the report has %d states and %d transitions"
                        % (label, counted.stdout, counted.stderr, states, transitions))
    if render:
        svg = subprocess.run(["dot", "-Tsvg", "g.dot"], cwd=directory, capture_output=True,
                             timeout=120)
        if svg.returncode != 0 or b"<svg" not in svg.stdout or svg.stderr:
            problems.append("%s: dot -Tsvg fails: %s" % (label, svg.stderr.decode()))


def main(argv):
    quarn, skeletons, fixtures = (os.path.abspath(a) for a in argv[1:4])
    if not shutil.which("dot") or not shutil.which("gc"):
        print("Graphviz is not installed: skipped")
        return 77
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        big = os.path.join(tmp, "big.y")
        with open(big, "w") as out:
            out.write(generated_grammar())
        grammars = [(g, True) for g in sorted(glob.glob(os.path.join(fixtures, "*.y")))]
        for n, (grammar, render) in enumerate(grammars + [(big, False)]):
            directory = os.path.join(tmp, str(n))
            os.mkdir(directory)
            check(quarn, skeletons, grammar, directory, render, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
