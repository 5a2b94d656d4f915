#!/usr/bin/env python3
"""File faults: quarn runs where a file cannot be opened, read or written.

Every case runs quarn in a fresh directory, arranged so that one file
fails: an unwritable current directory, a missing directory for -o, a
missing or unreadable skeleton or grammar (a directory, a file whose reads
fail), outputs that lead to /dev/full or onto a full file system, and a
file-size limit that stops the parser temporary.  Each
case states the status, the exact standard error (with the temporary's
name masked as taXXXXXX) and the files the directory must hold afterwards.

Permissions mean nothing to root, so when run as root the cases that need
an unwritable place run quarn as the unprivileged user 65534.

usage: file_faults.py QUARN [--skeletons DIR] [-k SUBSTRING]
"""

import argparse
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

GRAMMAR = b"""%token NUM
%left '+'
%%
e : e '+' e { $$ = $1 + $3; }
  | NUM
  ;
"""

# A grammar whose parser and report are tens of kilobytes.
BIG_GRAMMAR = (b"%token " + b" ".join(b"T%d" % i for i in range(300)) + b"\n%%\ns : "
               + b" | ".join(b"T%d s" % i for i in range(300)) + b" | ;\n")

BAD_GRAMMAR = b"%token NUM\n%%\ne : e '+' NUM | x ;\n"

TEMP = re.compile(rb"\b(ta|ac|at)[A-Za-z0-9]{6}\b")
UNPRIVILEGED = 65534


def as_unprivileged():
    os.setgroups([])
    os.setgid(UNPRIVILEGED)
    os.setuid(UNPRIVILEGED)


class Skip(Exception):
    pass


class Case:
    """One run: set-up, arguments, environment, expectations."""

    def __init__(self, name, args, status, stderr, files, setup=None, env=None,
                 unprivileged=False, file_size=None, grammar=GRAMMAR, check=None, mount=None):
        self.name = name
        self.args = args
        self.status = status
        self.stderr = stderr
        self.files = files
        self.setup = setup
        self.env = env or {}
        self.unprivileged = unprivileged
        self.file_size = file_size
        self.grammar = grammar
        self.check = check
        self.mount = mount      # (directory, kilobytes, old parser or None)


def read_only_directory(path):
    """Makes a directory that the unprivileged user can read but not write."""
    os.makedirs(path, exist_ok=True)
    os.chmod(path, 0o555)


def setup_unwritable_cwd(directory):
    os.chmod(directory, 0o555)


def setup_missing_skeleton_copy(directory, quarn):
    # A quarn with no installed skeleton beside it: a copy in a new bin/.
    os.makedirs(os.path.join(directory, "bin"))
    shutil.copy2(quarn, os.path.join(directory, "bin", "quarn"))


def setup_unreadable_skeleton(directory):
    path = os.path.join(directory, "skel.prs")
    with open(path, "w") as handle:
        handle.write("$\n")
    os.chmod(path, 0)


def setup_link(name, target):
    def setup(directory):
        os.symlink(target, os.path.join(directory, name))
    return setup


def setup_old_parser(directory):
    with open(os.path.join(directory, "g.c"), "w") as handle:
        handle.write("old parser\n")


def setup_read_only_outdir(directory):
    read_only_directory(os.path.join(directory, "ro"))


def setup_skeleton_directory(directory):
    os.mkdir(os.path.join(directory, "skeldir"))


def setup_grammar_directory(directory):
    os.mkdir(os.path.join(directory, "gdir"))


def full_file_system(directory, name, kilobytes):
    """Mounts a small tmpfs at directory/name (root only)."""
    path = os.path.join(directory, name)
    os.mkdir(path)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk,mode=0777" % kilobytes,
                           "tmpfs", path], capture_output=True)
    if done.returncode != 0:
        os.rmdir(path)
        raise Skip("no tmpfs mount here: %s" % done.stderr.decode().strip())
    return path


def check_full_directory(expected):
    """The small file system holds exactly `expected' (name -> content or None)."""
    def check(directory):
        path = os.path.join(directory, "full")
        names = sorted(os.listdir(path))
        problems = []
        if names != sorted(expected):
            problems.append("full/ holds %s, expected %s" % (names, sorted(expected)))
        for name, content in expected.items():
            if content is not None and name in names:
                with open(os.path.join(path, name), "rb") as handle:
                    if handle.read() != content:
                        problems.append("full/%s was changed" % name)
        return problems
    return check


def check_old_parser(directory):
    with open(os.path.join(directory, "g.c")) as handle:
        text = handle.read()
    return [] if text == "old parser\n" else ["g.c was changed: %r" % text[:80]]


CASES = [
    Case("unwritable current directory",
         ["g.y"], 2, b"quarn file open: acXXXXXX: Permission denied\n",
         ["g.y"], setup=setup_unwritable_cwd, unprivileged=True),
    Case("unwritable current directory, report first",
         ["-v", "g.y"], 2, b"quarn file open: g.out: Permission denied\n",
         ["g.y"], setup=setup_unwritable_cwd, unprivileged=True),
    Case("missing directory for -o",
         ["-o", "nodir/p.c", "g.y"], 2,
         b"quarn file open: nodir/p.c: No such file or directory\n",
         ["g.y", "taXXXXXX"]),
    Case("missing directory for -o, header first",
         ["-d", "-o", "nodir/p.c", "g.y"], 2,
         b"quarn file open: nodir/p.h: No such file or directory\n",
         ["g.y"]),
    Case("semantic files in a missing directory",
         ["-o", "nodir/p.c", "g.y"], 2,
         b"quarn file open: nodir/p.atr: No such file or directory\n",
         ["g.y", "taXXXXXX"], grammar=b"%semantic_parser\n" + GRAMMAR),
    Case("-o into a read-only directory",
         ["-o", "ro/p.c", "g.y"], 2, b"quarn file open: ro/p.c: Permission denied\n",
         ["g.y", "ro", "taXXXXXX"], setup=setup_read_only_outdir, unprivileged=True),
    Case("report in a read-only directory",
         ["-v", "-o", "ro/p.c", "g.y"], 2, b"quarn file open: ro/p.out: Permission denied\n",
         ["g.y", "ro"], setup=setup_read_only_outdir, unprivileged=True),
    Case("missing grammar",
         ["none.y"], 2, b"quarn file open: none.y: No such file or directory\n", ["g.y"]),
    Case("skeleton named by the environment is missing",
         ["g.y"], 2, b"quarn file open: /nonexistent/skel: No such file or directory\n",
         ["g.y"], env={"QUARN_SIMPLE": "/nonexistent/skel"}),
    Case("no skeleton anywhere",
         ["g.y"], 2, b"quarn file open: SIMPLE  .PRS: No such file or directory\n",
         ["g.y", "bin"], setup="copy-quarn"),
    Case("unreadable skeleton",
         ["g.y"], 2, b"quarn file open: skel.prs: Permission denied\n",
         ["g.y", "skel.prs"], setup=setup_unreadable_skeleton, env={"QUARN_SIMPLE": "skel.prs"},
         unprivileged=True),
    Case("skeleton is a directory",
         ["g.y"], 2, b"quarn file open: skeldir: Is a directory\n",
         ["g.y", "skeldir"], setup=setup_skeleton_directory, env={"QUARN_SIMPLE": "skeldir"}),
    Case("skeleton cannot be read",
         ["g.y"], 2, b"quarn: /proc/self/mem: Input/output error\n",
         ["g.y", "taXXXXXX"], env={"QUARN_SIMPLE": "/proc/self/mem"}),
    Case("grammar is a directory",
         ["-o", "p.c", "gdir"], 2, b"quarn file open: gdir: Is a directory\n",
         ["g.y", "gdir"], setup=setup_grammar_directory),
    Case("grammar cannot be read",
         ["-o", "p.c", "/proc/self/mem"], 2, b"quarn: /proc/self/mem: Input/output error\n",
         ["g.y", "taXXXXXX"]),
    Case("-o /dev/full",
         ["-o", "/dev/full", "g.y"], 2, b"quarn: /dev/full: No space left on device\n",
         ["g.y", "taXXXXXX"]),
    Case("parser name leads to /dev/full",
         ["g.y"], 2, b"quarn: g.c: No space left on device\n",
         ["g.y", "g.c", "taXXXXXX"], setup=setup_link("g.c", "/dev/full")),
    Case("header leads to /dev/full",
         ["-d", "g.y"], 2, b"quarn: g.h: No space left on device\n",
         ["g.y", "g.h", "taXXXXXX"], setup=setup_link("g.h", "/dev/full")),
    Case("report leads to /dev/full",
         ["-v", "g.y"], 2, b"quarn: g.out: No space left on device\n",
         ["g.y", "g.out", "taXXXXXX"], setup=setup_link("g.out", "/dev/full")),
    Case("attribute file leads to /dev/full",
         ["g.y"], 2, b"quarn: g.atr: No space left on device\n",
         ["g.y", "g.atr", "g.grd", "taXXXXXX"], setup=setup_link("g.atr", "/dev/full"),
         grammar=b"%semantic_parser\n" + GRAMMAR),
    Case("guard file leads to /dev/full",
         ["g.y"], 2, b"quarn: g.grd: No space left on device\n",
         ["g.y", "g.atr", "g.grd", "taXXXXXX"], setup=setup_link("g.grd", "/dev/full"),
         grammar=b"%semantic_parser\n" + GRAMMAR),
    Case("parser temporary hits the file-size limit",
         ["g.y"], 2, b"quarn: taXXXXXX: File too large\n",
         ["g.y", "taXXXXXX"], file_size=512),
    Case("final parser on a full file system",
         ["-o", "full/p.c", "g.y"], 2, b"quarn: full/p.c: No space left on device\n",
         ["g.y", "full", "taXXXXXX"], grammar=BIG_GRAMMAR, mount=("full", 16, b"old parser\n"),
         check=check_full_directory({"p.c": b"old parser\n"})),
    Case("new parser on a full file system",
         ["-o", "full/p.c", "g.y"], 2, b"quarn: full/p.c: No space left on device\n",
         ["g.y", "full", "taXXXXXX"], grammar=BIG_GRAMMAR, mount=("full", 16, None),
         check=check_full_directory({})),
    Case("report on a full file system",
         ["-v", "-o", "full/p.c", "g.y"], 2, b"quarn: full/p.out: No space left on device\n",
         ["g.y", "full", "taXXXXXX"], grammar=BIG_GRAMMAR, mount=("full", 16, None),
         check=check_full_directory({"p.out": None})),
    Case("a failed run leaves an existing parser alone",
         ["g.y"], 1, b"symbol x used, not defined as token, and no rules for it\n",
         ["g.y", "g.c", "taXXXXXX"], setup=setup_old_parser,
         grammar=BAD_GRAMMAR, check=check_old_parser),
]


def run_case(case, quarn, skeletons):
    directory = tempfile.mkdtemp(prefix="quarn-faults-")
    mounted = []
    try:
        os.chmod(directory, 0o777)
        with open(os.path.join(directory, "g.y"), "wb") as handle:
            handle.write(case.grammar)
        program = quarn
        if case.setup == "copy-quarn":
            setup_missing_skeleton_copy(directory, quarn)
            program = os.path.join(directory, "bin", "quarn")
        elif case.setup:
            case.setup(directory)
        if case.mount:
            name, kilobytes, old = case.mount
            path = full_file_system(directory, name, kilobytes)
            mounted.append(path)
            if old is not None:
                with open(os.path.join(path, "p.c"), "wb") as handle:
                    handle.write(old)
        env = {k: v for k, v in os.environ.items()
               if k not in ("QUARN_SIMPLE", "QUARN_HAIRY", "_POSIX_OPTION_ORDER")}
        if skeletons and case.setup != "copy-quarn":
            env.setdefault("QUARN_SIMPLE", os.path.join(skeletons, "SIMPLE.PRS"))
            env.setdefault("QUARN_HAIRY", os.path.join(skeletons, "HAIRY.PRS"))
        env.update(case.env)
        env["ASAN_OPTIONS"] = "detect_leaks=0"

        def prepare():
            if case.file_size is not None:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (case.file_size, case.file_size))
            if case.unprivileged and os.geteuid() == 0:
                as_unprivileged()

        run = subprocess.run([program] + case.args, cwd=directory, env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                             preexec_fn=prepare)
        problems = []
        if run.returncode != case.status:
            problems.append("status %d, expected %d" % (run.returncode, case.status))
        stderr = TEMP.sub(rb"\1XXXXXX", run.stderr)
        if case.stderr is not None and stderr != case.stderr:
            problems.append("stderr %r, expected %r" % (stderr, case.stderr))
        names = sorted(TEMP.sub(rb"\1XXXXXX", n.encode()).decode() for n in os.listdir(directory))
        if names != sorted(case.files):
            problems.append("files %s, expected %s" % (names, sorted(case.files)))
        if case.check:
            problems += case.check(directory)
        return problems
    finally:
        for path in mounted:
            subprocess.run(["umount", path], capture_output=True)
        for root, dirs, _ in os.walk(directory):
            for name in dirs:
                os.chmod(os.path.join(root, name), stat.S_IRWXU)
        os.chmod(directory, stat.S_IRWXU)
        shutil.rmtree(directory, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quarn")
    parser.add_argument("--skeletons", default="")
    parser.add_argument("-k", default="")
    args = parser.parse_args()
    quarn = os.path.abspath(args.quarn)
    skeletons = os.path.abspath(args.skeletons) if args.skeletons else ""
    passed = failed = skipped = 0
    for case in CASES:
        if args.k not in case.name:
            continue
        try:
            problems = run_case(case, quarn, skeletons)
        except Skip as reason:
            skipped += 1
            print("skip %s: %s" % (case.name, reason))
            continue
        if problems:
            failed += 1
            print("FAIL %s\n    %s" % (case.name, "\n    ".join(problems)))
        else:
            passed += 1
            print("ok   %s" % case.name)
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
