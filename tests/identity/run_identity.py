#!/usr/bin/env python3
"""Byte-identity guard: quarn's outputs must stay exactly as committed.

Every line of grammars.txt names one run: an identifier, a grammar path
(relative to the repository root) and optionally the arguments (default
"-v -d"). For each run the grammar is copied under its bare name into an
empty directory, quarn runs there with the fixed skeletons of skeletons/,
and every file the run leaves, its exit status, standard output and standard
error are compared byte for byte with expected/<identifier>/. Large expected
files are kept gzip-compressed as NAME.gz.

    run_identity.py --quarn build/bin/quarn            check every run
    run_identity.py --quarn build/bin/quarn desk       check one run
    run_identity.py --quarn build/bin/quarn --update   take new copies

The fixed simple skeleton names the places of %destructor, %printer and
%initial-action code (its %if, %else, %endif and %piece lines), which come
to nothing for a grammar that declares none of them.

This guards against change, not for correctness: take new copies only after
reviewing that the change in the output is intended, and say so in the commit.
Exit status: 0 all identical, 1 a difference, 77 every selected grammar is
missing (the shared benchmark grammars live outside the repository).
"""

import argparse
import difflib
import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXPECTED = os.path.join(HERE, "expected")
SKELETONS = os.path.join(HERE, "skeletons")
COMPRESS_ABOVE = 256 * 1024
TEMPORARY = re.compile(r"^(ta|ac|at)[A-Za-z0-9]{6}$")
DEFAULT_ARGS = ["-v", "-d"]


def read_manifest():
    runs = []
    with open(os.path.join(HERE, "grammars.txt")) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = shlex.split(line)
            runs.append((words[0], words[1], words[2:] or DEFAULT_ARGS))
    names = [r[0] for r in runs]
    duplicates = {n for n in names if names.count(n) > 1}
    if duplicates:
        sys.exit("grammars.txt: duplicate identifiers %s" % sorted(duplicates))
    return runs


def run_quarn(quarn, grammar, args):
    """Outputs of one run: {file name: bytes}, with the run's status and
    streams under the names _status, _stdout and _stderr."""
    with tempfile.TemporaryDirectory(prefix="identity-") as d:
        name = os.path.basename(grammar)
        shutil.copyfile(grammar, os.path.join(d, name))
        env = {k: v for k, v in os.environ.items()
               if k not in ("QUARN_SIMPLE", "QUARN_HAIRY", "_POSIX_OPTION_ORDER")}
        env["QUARN_SIMPLE"] = os.path.join(SKELETONS, "SIMPLE.PRS")
        env["QUARN_HAIRY"] = os.path.join(SKELETONS, "HAIRY.PRS")
        p = subprocess.run([quarn] + args + [name], cwd=d, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=600)
        outputs = {"_status": b"%d\n" % p.returncode,
                   "_stdout": p.stdout, "_stderr": p.stderr}
        for entry in sorted(os.listdir(d)):
            if entry == name:
                continue
            if TEMPORARY.match(entry):
                # left behind by a failed run; its name is random
                outputs["_temporary_" + entry[:2]] = b""
                continue
            with open(os.path.join(d, entry), "rb") as f:
                outputs[entry] = f.read()
        return outputs


def read_expected(ident):
    d = os.path.join(EXPECTED, ident)
    if not os.path.isdir(d):
        return None
    out = {}
    for entry in os.listdir(d):
        path = os.path.join(d, entry)
        if entry.endswith(".gz"):
            with gzip.open(path, "rb") as f:
                out[entry[:-3]] = f.read()
        else:
            with open(path, "rb") as f:
                out[entry] = f.read()
    return out


def write_expected(ident, outputs):
    d = os.path.join(EXPECTED, ident)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    for name, data in outputs.items():
        if len(data) > COMPRESS_ABOVE:
            with open(os.path.join(d, name + ".gz"), "wb") as raw:
                with gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                   mtime=0, compresslevel=9) as f:
                    f.write(data)
        else:
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)


def describe_difference(name, want, got):
    lines = ["  %s: %d bytes expected, %d bytes now" % (name, len(want), len(got))]
    a = want.decode("latin-1").splitlines(keepends=True)
    b = got.decode("latin-1").splitlines(keepends=True)
    diff = list(difflib.unified_diff(a, b, "expected/" + name, "now/" + name, n=2))
    for line in diff[:40]:
        lines.append("    " + line.rstrip("\n"))
    if len(diff) > 40:
        lines.append("    ... %d more diff lines" % (len(diff) - 40))
    return "\n".join(lines)


def compare(ident, expected, outputs):
    problems = []
    for name in sorted(set(expected) | set(outputs)):
        if name not in outputs:
            problems.append("  %s: expected, not produced" % name)
        elif name not in expected:
            problems.append("  %s: produced, not expected" % name)
        elif expected[name] != outputs[name]:
            problems.append(describe_difference(name, expected[name], outputs[name]))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--quarn", required=True)
    ap.add_argument("--update", action="store_true",
                    help="replace the expected copies by the outputs of this quarn")
    ap.add_argument("--list", action="store_true", help="print the identifiers")
    ap.add_argument("names", nargs="*", help="identifiers to run (default: all)")
    args = ap.parse_args()

    runs = read_manifest()
    if args.list:
        for ident, _, _ in runs:
            print(ident)
        return 0
    if args.names:
        unknown = set(args.names) - {r[0] for r in runs}
        if unknown:
            sys.exit("unknown identifiers: %s" % " ".join(sorted(unknown)))
        runs = [r for r in runs if r[0] in args.names]

    quarn = os.path.abspath(args.quarn)
    failed = missing = 0
    for ident, rel, qargs in runs:
        grammar = os.path.normpath(os.path.join(ROOT, rel))
        if not os.path.exists(grammar):
            print("SKIP %s: %s not found" % (ident, rel))
            missing += 1
            continue
        outputs = run_quarn(quarn, grammar, qargs)
        if args.update:
            write_expected(ident, outputs)
            print("UPDATED %s (%d files)" % (ident, len(outputs)))
            continue
        expected = read_expected(ident)
        if expected is None:
            print("FAIL %s: no expected copies (take them with --update)" % ident)
            failed += 1
            continue
        problems = compare(ident, expected, outputs)
        if problems:
            print("FAIL %s" % ident)
            print("\n".join(problems))
            failed += 1
        else:
            print("ok   %s (%d files identical)" % (ident, len(outputs)))
    if failed:
        return 1
    if missing and missing == len(runs):
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main())
