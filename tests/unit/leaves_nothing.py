#!/usr/bin/env python3
"""The unit tests leave nothing in TMPDIR, death tests included.

Runs every test of the unit-test program in a process of its own (as
CTest does) with TMPDIR set to one fresh, empty directory, the death tests
once more in the style that runs the program anew for the child, and fails
when a test fails or anything is left in the directory.

usage: leaves_nothing.py UNIT_TEST_PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile


def test_names(program):
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True,
                             check=True).stdout
    names, suite = [], ""
    for line in listing.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split()[0]
        else:
            names.append(suite + line.split()[0])
    return names


def main():
    program = sys.argv[1]
    directory = tempfile.mkdtemp(prefix="quarn-unit-tmpdir-")
    failed = 0
    try:
        env = dict(os.environ, TMPDIR=directory)
        env.pop("QUARN_UNIT_TEST_FILES", None)
        runs = [(name, "fast") for name in test_names(program)]
        runs += [(name, "threadsafe") for name, _ in runs if "DeathTest" in name]
        for name, style in runs:
            run = subprocess.run([program, "--gtest_filter=" + name,
                                  "--gtest_death_test_style=" + style],
                                 env=env, capture_output=True, timeout=300)
            if run.returncode != 0:
                failed += 1
                print("FAIL %s (%s): status %d\n%s" % (name, style, run.returncode,
                                                      run.stdout.decode()[-1500:]))
        left = sorted(os.listdir(directory))
        if left:
            failed += 1
            print("FAIL left in TMPDIR: %s" % left)
        print("%d runs of %d tests, %s" % (len(runs), len(runs) - len([r for r in runs if r[1] == "threadsafe"]),
                                         "TMPDIR empty" if not left else "files left"))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
