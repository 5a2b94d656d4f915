"""What the checks of a parser's first syntax error share: the C text that
reads a line of token codes, building and compiling a parser made from a
stripped grammar and a harness, feeding it sentences a line each, small
random grammars, and the command line that runs a check over the .runs
grammars or over random ones."""

import os
import random
import re
import sys
import tempfile

import run_parsers
from run_parsers import Failure


def run(cmd, cwd, stdin="", env=None):
    return run_parsers.run(cmd, cwd, stdin, env=env, timeout=600)


def quarn_step(label, quarn, skeletons, arguments, workdir, quiet=True):
    """Runs quarn on g.y in workdir; with quiet, anything on standard error
    but the warnings about useless rules is a failure too."""
    result = run([quarn] + arguments, workdir, env=run_parsers.quarn_env(skeletons))
    if result.returncode != 0 or (quiet and without_useless_rules(result.stderr)):
        raise Failure("%s: quarn %s: %s" % (label, " ".join(arguments), result.stderr))


def write_grammar(workdir, text):
    with open(os.path.join(workdir, "g.y"), "w") as f:
        f.write(text)


def compile_parser(label, workdir, cflags=()):
    """Compiles g.c into the program g; returns its path and the parser text."""
    binary = os.path.join(workdir, "g")
    result = run(["gcc", "-std=c99", "-O1"] + list(cflags) + ["-o", binary, "g.c"], workdir)
    if result.returncode != 0:
        raise Failure("%s: gcc: %s" % (label, result.stderr))
    with open(os.path.join(workdir, "g.c"), encoding="latin-1") as f:
        return binary, f.read()


def answers(label, binary, workdir, sentences, codes):
    """The program's output line for each sentence, given as a line of codes."""
    lines = "".join(" ".join(str(codes[t]) for t in s) + "\n" for s in sentences)
    result = run([binary], workdir, lines)
    out = result.stdout.split("\n")[:-1]
    if len(out) != len(sentences):
        raise Failure("%s: %d answers for %d sentences\n%s" % (label, len(out), len(sentences),
                                                             result.stderr))
    return out


def random_grammar(rng):
    """A small grammar of char literals: nonterminals n0..nk, each with one
    to three alternatives of up to four symbols."""
    count = rng.randrange(2, 6)
    terminals = ["'%s'" % c for c in "abcdef"[:rng.randrange(2, 7)]]
    lines = ["%%"]
    for k in range(count):
        alternatives = []
        for _ in range(rng.randrange(1, 4)):
            symbols = [rng.choice(terminals + ["n%d" % j for j in range(count)])
                       for _ in range(rng.randrange(0, 5))]
            alternatives.append(" ".join(symbols))
        # The last alternative of each nonterminal ends in terminals only,
        # so that every nonterminal derives a sentence.
        alternatives.append(" ".join(rng.choice(terminals) for _ in range(rng.randrange(0, 3))))
        lines.append("n%d : %s ;" % (k, "\n    | ".join(alternatives)))
    return "\n".join(lines) + "\n"


# Random grammars may hold nonterminals that the start symbol never
# reaches; quarn warns about their rules, which changes nothing here.
USELESS_RULE = re.compile(r"^\S+:\d+:  warning:  (nonterminal \S+ derives no string of tokens"
                          r"|rule \d+ \(.*\) can never be reduced)\n", re.M)


def without_useless_rules(stderr):
    """Standard error without the warnings about useless rules."""
    return USELESS_RULE.sub("", stderr)


def conflict_free(quarn, skeletons, source, workdir):
    path = os.path.join(workdir, "probe.y")
    with open(path, "w") as f:
        f.write(source)
    result = run([quarn, "-o", "probe.c", "probe.y"], workdir, env=run_parsers.quarn_env(skeletons))
    return result.returncode == 0 and not without_useless_rules(result.stderr)


def main(prefix, check, what, none):
    """QUARN SKELETON_DIR GRAMMAR.runs... or QUARN SKELETON_DIR --random N
    SEED: check(label, quarn, skeletons, source, workdir, rng, randomly)
    returns how many things it checked, each of them what; none is the
    failure when nothing was checked at all. A random grammar is kept only
    when quarn makes it without conflicts."""
    quarn, skeletons = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rest = sys.argv[3:]
    total = 0
    with tempfile.TemporaryDirectory(prefix=prefix) as workdir:
        try:
            if rest[0] == "--random":
                count, seed = int(rest[1]), rest[2]
                rng = random.Random(seed)
                made = 0
                while made < count:
                    source = random_grammar(rng)
                    if not conflict_free(quarn, skeletons, source, workdir):
                        continue
                    made += 1
                    total += check("random grammar %d:\n%s" % (made, source), quarn, skeletons,
                                   source, workdir, rng, True)
                print("%d random grammars: %d %s" % (count, total, what))
            else:
                for runs in rest:
                    path = run_parsers.load(runs)["grammar"]
                    with open(path) as f:
                        source = f.read()
                    name = os.path.basename(path)
                    n = check(name, quarn, skeletons, source, workdir, random.Random(name), False)
                    total += n
                    print("%s: %d %s" % (name, n, what))
        except Failure as failure:
            print("FAIL %s" % failure)
            sys.exit(1)
    if not total:
        print("FAIL %s" % none)
        sys.exit(1)
