#!/usr/bin/env python3
"""The tables a compiled parser carries: no more bytes than the classic ones.

    table_bytes.py QUARN SKELETON_DIR GRAMMAR.y...

The parse loop reads the paired records (yyrules, yystates, yygotos,
yycells), which hold the numbers of yyr1, yyr2, yydefact, yypact,
yydefgoto, yypgoto, yytable and yycheck; an optimising compiler must then
drop those eight from the object. For each grammar the parser is compiled
with gcc -O2, plain and with YYERROR_VERBOSE, and the yy* objects of its
read-only data (nm) must be the records and nothing of the eight, with the
records' bytes equal to the eight tables' bytes counted from the parser's
text.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

CLASSIC = ["yyr1", "yyr2", "yydefact", "yypact", "yydefgoto", "yypgoto", "yytable", "yycheck"]
RECORDS = ["yyrules", "yystates", "yygotos", "yycells"]


def entries(text, name):
    m = re.search(r"\nstatic const short %s\[\] = \{(.*?)\n\};\n" % name, text, re.S)
    if not m:
        raise AssertionError("no table %s in the parser" % name)
    return len(re.findall(r"-?\d+", m.group(1)))


def object_tables(obj):
    out = subprocess.run(["nm", "-S", obj], check=True, stdout=subprocess.PIPE, text=True).stdout
    tables = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in ("r", "R") and parts[3].startswith("yy"):
            tables[parts[3]] = int(parts[1], 16)
    return tables


def check(quarn, skeletons, grammar, work):
    shutil.copy(grammar, work)
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"))
    subprocess.run([quarn, "-o", "p.c", os.path.basename(grammar)], cwd=work, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(work, "p.c"), encoding="latin-1") as f:
        text = f.read()
    classic_bytes = 2 * sum(entries(text, name) for name in CLASSIC)
    failures = []
    for flags in ([], ["-DYYERROR_VERBOSE"]):
        obj = os.path.join(work, "p.o")
        subprocess.run(["gcc", "-O2", "-w", "-c", "-o", obj] + flags + ["p.c"], cwd=work, check=True)
        tables = object_tables(obj)
        what = "%s %s" % (os.path.basename(grammar), " ".join(flags) or "plain")
        kept = [name for name in CLASSIC if name in tables]
        if kept:
            failures.append("%s: the object keeps %s" % (what, ", ".join(kept)))
        missing = [name for name in RECORDS if name not in tables]
        if missing:
            failures.append("%s: the object lacks %s" % (what, ", ".join(missing)))
        record_bytes = sum(tables.get(name, 0) for name in RECORDS)
        if record_bytes != classic_bytes:
            failures.append("%s: records of %d bytes, classic tables of %d"
                            % (what, record_bytes, classic_bytes))
    return failures


def main():
    quarn, skeletons, grammars = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3:]
    failures = []
    for grammar in grammars:
        with tempfile.TemporaryDirectory(prefix="table-bytes-") as work:
            failures += check(quarn, skeletons, os.path.abspath(grammar), work)
    for failure in failures:
        print("FAIL " + failure)
    print("%d grammars, %d failures" % (len(grammars), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
