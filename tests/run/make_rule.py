#!/usr/bin/env python3
"""make's built-in .y rule with YACC = quarn -b y builds a program.

    make_rule.py QUARN SKELETON_DIR GRAMMAR INPUT EXPECTED_OUTPUT

The Makefile names only the program and the compiler flags: make turns
the grammar into y.tab.c with $(YACC), renames it and compiles it.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_parsers import quarn_env  # noqa: E402


def main():
    quarn, skeletons, grammar = (os.path.abspath(a) for a in sys.argv[1:4])
    stdin, expected = sys.argv[4].replace("\\n", "\n"), sys.argv[5].replace("\\n", "\n")
    work = tempfile.mkdtemp(prefix="quarn-make-")
    try:
        name = os.path.splitext(os.path.basename(grammar))[0]
        shutil.copy(grammar, work)
        with open(os.path.join(work, "Makefile"), "w") as f:
            f.write("YACC = %s -b y\nCFLAGS = -Wall -Wextra -Werror\n\nall: %s\n" % (quarn, name))
        result = subprocess.run(["make"], cwd=work, capture_output=True, encoding="latin-1",
                                env=quarn_env(skeletons), timeout=120)
        if result.returncode != 0:
            print("FAIL make:\n" + result.stdout + result.stderr)
            return 1
        result = subprocess.run([os.path.join(work, name)], cwd=work, input=stdin,
                                capture_output=True, encoding="latin-1", timeout=60)
        if result.stdout != expected or result.returncode != 0:
            print("FAIL %s: stdout %r status %d, expected %r" % (name, result.stdout,
                                                                result.returncode, expected))
            return 1
        print("make built %s from %s" % (name, os.path.basename(grammar)))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
