#!/usr/bin/env python3
"""The unit tests leave nothing in TMPDIR, death tests included.

Runs the unit-test program with TMPDIR set to a fresh, empty directory,
once for each death-test style, and fails when anything is left in it.

usage: leaves_nothing.py UNIT_TEST_PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile


def main():
    program = sys.argv[1]
    failed = 0
    for style in ("fast", "threadsafe"):
        directory = tempfile.mkdtemp(prefix="quarn-unit-tmpdir-")
        try:
            env = dict(os.environ, TMPDIR=directory)
            env.pop("QUARN_UNIT_TEST_FILES", None)
            run = subprocess.run([program, "--gtest_death_test_style=" + style,
                                  "--gtest_brief=1"], env=env, capture_output=True,
                                 timeout=600)
            left = sorted(os.listdir(directory))
            if run.returncode != 0:
                failed += 1
                print("FAIL %s: status %d\n%s" % (style, run.returncode,
                                                  run.stdout.decode()[-2000:]))
            elif left:
                failed += 1
                print("FAIL %s: left %s in TMPDIR" % (style, left))
            else:
                print("ok   %s: TMPDIR empty after the run" % style)
        finally:
            shutil.rmtree(directory, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
