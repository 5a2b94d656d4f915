#!/usr/bin/env python3
"""Two parsers made with -p and -b, linked into one program.

    link_prefixed.py QUARN SKELETON_DIR FIXTURE_DIR

alpha.y and beta.y (different %union types) are generated with their own
prefixes; each parser, its lexer (which writes the yy names and includes
its header) and a main that includes both headers are compiled with gcc
and clang in every C standard with warnings as errors, linked and run.
No object may have an external symbol that starts with "yy".
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_parsers import COMPILERS, STANDARDS, WARNINGS, quarn_env  # noqa: E402

GRAMMARS = [("alpha.y", ["-p", "alpha_", "-b", "alpha", "-d"]),
            ("beta.y", ["-p", "beta_", "-b", "beta", "-d", "-t"])]
SOURCES = ["alpha.tab.c", "beta.tab.c", "alpha_lex.c", "beta_lex.c", "main.c"]
# (arguments, standard output, status), derived by hand from the grammars.
RUNS = [
    (["1 + 20 + 300", "1.5 * 2 * 0.25"],
     "alpha 321 at 0-12\nbeta 0.75\n321 0.75, last values 300 0.25, end at 12, tokens 258 258\n", 0),
    (["4 +", "2 2"],
     # beta's state after a product reduces by default, before the second
     # number is found out of place.
     "alpha: syntax error (0)\nbeta 2.00\nbeta: syntax error after 1 error(s)\n"
     "0 2.00, last values 4 2.00, end at 3, tokens 258 258\n", 3),
]


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, encoding="latin-1", timeout=60)


def fail(message):
    print("FAIL " + message)
    sys.exit(1)


def main():
    quarn, skeletons, fixtures = (os.path.abspath(a) for a in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix="quarn-prefixed-")
    try:
        for name in os.listdir(fixtures):
            shutil.copy(os.path.join(fixtures, name), work)
        for grammar, options in GRAMMARS:
            result = subprocess.run([quarn] + options + [grammar], cwd=work, capture_output=True,
                                    encoding="latin-1", env=quarn_env(skeletons))
            if result.returncode != 0 or result.stderr:
                fail("quarn %s %s: status %d\n%s" % (" ".join(options), grammar,
                                                      result.returncode, result.stderr))
        builds = 0
        for cc in COMPILERS:
            for std in STANDARDS:
                flags = [cc, "-std=" + std] + WARNINGS
                objects = []
                for source in SOURCES:
                    obj = "%s-%s-%s.o" % (source[:-2], cc, std)
                    result = run(flags + ["-c", "-o", obj, source], work)
                    if result.returncode != 0 or result.stderr:
                        fail("%s -std=%s %s:\n%s" % (cc, std, source, result.stderr))
                    objects.append(obj)
                result = run(["nm", "-g"] + objects, work)
                if result.returncode != 0:
                    fail("nm: " + result.stderr)
                external = [line.split()[-1] for line in result.stdout.splitlines()
                            if len(line.split()) >= 2]
                yy = sorted(set(n for n in external if re.match(r"_?yy", n)))
                if yy:
                    fail("%s -std=%s: external yy names: %s" % (cc, std, " ".join(yy)))
                for prefix in ("alpha_", "beta_"):
                    if prefix + "parse" not in external:
                        fail("%s -std=%s: no external %sparse" % (cc, std, prefix))
                binary = "program-%s-%s" % (cc, std)
                result = run([cc, "-o", binary] + objects, work)
                if result.returncode != 0 or result.stderr:
                    fail("%s -std=%s link:\n%s" % (cc, std, result.stderr))
                for args, stdout, status in RUNS:
                    result = run([os.path.join(work, binary)] + args, work)
                    if result.stdout != stdout or result.returncode != status:
                        fail("%s -std=%s %r: stdout %r status %d, expected %r status %d" %
                             (cc, std, args, result.stdout, result.returncode, stdout, status))
                builds += 1
        print("prefixed: %d programs, %d runs each" % (builds, len(RUNS)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
