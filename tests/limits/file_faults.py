#!/usr/bin/env python3
"""File faults: quarn runs where a file cannot be opened, read or written.

Every case runs quarn in a fresh directory, arranged so that one file
fails: an unwritable current directory, a missing directory for -o, a
missing or unreadable skeleton or grammar (a directory, a file whose reads
fail), outputs that lead to /dev/full or onto a full file system, a
file-size limit that stops the parser temporary, and a grammar error found
after every output was written.  Each case states the status, the exact
standard error (with the temporary directory shown as TMP and the
temporaries' names masked as taXXXXXX), the files the directory must hold
afterwards and the temporaries left in the temporary directory (TMPDIR,
a fresh directory of its own).  After a failed run every file that was
there before must be there unchanged, byte for byte.

A second table ends runs by signals while they wait for a skeleton that
never comes (a FIFO): nothing may be left behind, staging files and
temporaries included.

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
import time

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
                 unprivileged=False, file_size=None, grammar=GRAMMAR, check=None, mount=None,
                 kept=None):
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
        self.mount = mount      # (directory, kilobytes, old files or None)
        # The temporaries left in TMPDIR: a failed run keeps its parser
        # temporary, unless it failed before making it.
        self.kept = (["taXXXXXX"] if status else []) if kept is None else kept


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


def old_text(name):
    return b"old " + name.encode() + b"\n"


def setup_old_files(*names, link=None, mode=None):
    """Earlier outputs under the given names; `link' leads to /dev/full
    instead, and `mode' is given to every old file."""
    def setup(directory):
        for name in names:
            path = os.path.join(directory, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if name == link:
                os.symlink("/dev/full", path)
                continue
            with open(path, "wb") as handle:
                handle.write(old_text(name))
            if mode is not None:
                os.chmod(path, mode)
    return setup


def setup_protected_header(directory):
    setup_old_files("g.c", "g.out", mode=0o666)(directory)
    setup_old_files("g.h", mode=0o444)(directory)


def setup_outputs_elsewhere(directory):
    os.mkdir(os.path.join(directory, "out"))
    os.chmod(os.path.join(directory, "out"), 0o777)
    os.chmod(directory, 0o555)


def setup_read_only_with_old_files(directory):
    setup_old_files("ro/p.c", "ro/p.h", "ro/p.out", mode=0o666)(directory)
    os.chmod(os.path.join(directory, "ro"), 0o555)


def check_directory(subdirectory, expected):
    """directory/subdirectory holds exactly `expected' (name -> content, or
    None for a new text that is not the old one)."""
    def check(directory):
        path = os.path.join(directory, subdirectory)
        names = sorted(os.listdir(path))
        if names != sorted(expected):
            return ["%s/ holds %s, expected %s" % (subdirectory, names, sorted(expected))]
        problems = []
        for name, content in expected.items():
            with open(os.path.join(path, name), "rb") as handle:
                text = handle.read()
            if content is not None and text != content:
                problems.append("%s/%s was changed" % (subdirectory, name))
            if content is None and (not text or text == old_text(subdirectory + "/" + name)):
                problems.append("%s/%s was not written" % (subdirectory, name))
        return problems
    return check


SEMANTIC = b"%semantic_parser\n" + GRAMMAR
SEMANTIC_BAD = b"%semantic_parser\n" + BAD_GRAMMAR
ALL_OUTPUTS = ("g.c", "g.h", "g.out", "g.dot")
SEMANTIC_OUTPUTS = ALL_OUTPUTS + ("g.atr", "g.grd")
NO_SPACE = b"quarn: %s: No space left on device\n"
UNDEFINED = b"symbol x used, not defined as token, and no rules for it\n"

CASES = [
    Case("unwritable current directory",
         ["g.y"], 2, b"quarn file open: g.c: Permission denied\n",
         ["g.y"], setup=setup_unwritable_cwd, unprivileged=True),
    Case("unwritable current directory, report first",
         ["-v", "g.y"], 2, b"quarn file open: g.out: Permission denied\n",
         ["g.y"], setup=setup_unwritable_cwd, unprivileged=True, kept=[]),
    Case("read-only current directory, outputs in a writable one",
         ["-d", "-v", "-g", "-o", "out/p.c", "g.y"], 0, b"",
         ["g.y", "out"], setup=setup_outputs_elsewhere, unprivileged=True,
         check=check_directory("out", {"p.c": None, "p.h": None, "p.out": None, "p.dot": None})),
    Case("missing temporary directory",
         ["g.y"], 2, b"quarn file open: /nonexistent/tmp/acXXXXXX: No such file or directory\n",
         ["g.y"], env={"TMPDIR": "/nonexistent/tmp"}, kept=[]),
    Case("missing directory for -o",
         ["-o", "nodir/p.c", "g.y"], 2,
         b"quarn file open: nodir/p.c: No such file or directory\n",
         ["g.y"]),
    Case("missing directory for -o, header first",
         ["-d", "-o", "nodir/p.c", "g.y"], 2,
         b"quarn file open: nodir/p.h: No such file or directory\n",
         ["g.y"], kept=[]),
    Case("semantic files in a missing directory",
         ["-o", "nodir/p.c", "g.y"], 2,
         b"quarn file open: nodir/p.atr: No such file or directory\n",
         ["g.y"], grammar=SEMANTIC),
    Case("-o into a read-only directory",
         ["-o", "ro/p.c", "g.y"], 2, b"quarn file open: ro/p.c: Permission denied\n",
         ["g.y", "ro"], setup=setup_read_only_outdir, unprivileged=True),
    Case("report in a read-only directory",
         ["-v", "-o", "ro/p.c", "g.y"], 2, b"quarn file open: ro/p.out: Permission denied\n",
         ["g.y", "ro"], setup=setup_read_only_outdir, unprivileged=True, kept=[]),
    Case("read-only directory: its writable files are rewritten in place",
         ["-d", "-v", "-o", "ro/p.c", "g.y"], 0, b"",
         ["g.y", "ro"], setup=setup_read_only_with_old_files, unprivileged=True,
         check=check_directory("ro", {"p.c": None, "p.h": None, "p.out": None})),
    Case("read-only directory: a late grammar error leaves its files alone",
         ["-d", "-v", "-o", "ro/p.c", "g.y"], 1, UNDEFINED,
         ["g.y", "ro"], setup=setup_read_only_with_old_files, unprivileged=True,
         grammar=BAD_GRAMMAR),
    Case("write-protected header",
         ["-d", "-v", "g.y"], 2, b"quarn file open: g.h: Permission denied\n",
         ["g.y", "g.c", "g.h", "g.out"], setup=setup_protected_header,
         unprivileged=True, kept=[]),
    Case("missing grammar",
         ["none.y"], 2, b"quarn file open: none.y: No such file or directory\n", ["g.y"],
         kept=[]),
    Case("skeleton named by the environment is missing",
         ["g.y"], 2, b"quarn file open: /nonexistent/skel: No such file or directory\n",
         ["g.y"], env={"QUARN_SIMPLE": "/nonexistent/skel"}, kept=[]),
    Case("no skeleton anywhere",
         ["g.y"], 2, b"quarn file open: SIMPLE  .PRS: No such file or directory\n",
         ["g.y", "bin"], setup="copy-quarn", kept=[]),
    Case("unreadable skeleton",
         ["g.y"], 2, b"quarn file open: skel.prs: Permission denied\n",
         ["g.y", "skel.prs"], setup=setup_unreadable_skeleton, env={"QUARN_SIMPLE": "skel.prs"},
         unprivileged=True, kept=[]),
    Case("skeleton is a directory",
         ["g.y"], 2, b"quarn file open: skeldir: Is a directory\n",
         ["g.y", "skeldir"], setup=setup_skeleton_directory, env={"QUARN_SIMPLE": "skeldir"},
         kept=[]),
    Case("skeleton cannot be read",
         ["-d", "-v", "-g", "g.y"], 2, b"quarn: /proc/self/mem: Input/output error\n",
         ["g.y"] + list(ALL_OUTPUTS), env={"QUARN_SIMPLE": "/proc/self/mem"},
         setup=setup_old_files(*ALL_OUTPUTS)),
    Case("grammar is a directory",
         ["-o", "p.c", "gdir"], 2, b"quarn file open: gdir: Is a directory\n",
         ["g.y", "gdir"], setup=setup_grammar_directory, kept=[]),
    Case("grammar cannot be read",
         ["-o", "p.c", "/proc/self/mem"], 2, b"quarn: /proc/self/mem: Input/output error\n",
         ["g.y"]),
    Case("-o /dev/full",
         ["-o", "/dev/full", "g.y"], 2, b"quarn: /dev/full: No space left on device\n",
         ["g.y"]),
    Case("a failed run leaves an existing parser alone",
         ["g.y"], 1, UNDEFINED,
         ["g.y", "g.c"], setup=setup_old_parser,
         grammar=BAD_GRAMMAR, check=check_old_parser),
    Case("a late grammar error leaves every earlier output alone",
         ["-d", "-v", "-g", "g.y"], 1, UNDEFINED,
         ["g.y"] + list(ALL_OUTPUTS), setup=setup_old_files(*ALL_OUTPUTS), grammar=BAD_GRAMMAR),
    Case("a late grammar error leaves the semantic files alone",
         ["-d", "-v", "-g", "g.y"], 1, UNDEFINED,
         ["g.y"] + list(SEMANTIC_OUTPUTS), setup=setup_old_files(*SEMANTIC_OUTPUTS),
         grammar=SEMANTIC_BAD),
    # The limit lies between the header's size and the parser's.
    Case("parser temporary hits the file-size limit",
         ["-d", "g.y"], 2, b"quarn: TMP/taXXXXXX: File too large\n",
         ["g.y", "g.c", "g.h"], setup=setup_old_files("g.c", "g.h"), file_size=1024),
    # The report is written before the parser's tables, and passes the
    # limit first (the header, written before it, is as large as it).
    Case("report hits the file-size limit",
         ["-v", "g.y"], 2, b"quarn: g.out: File too large\n",
         ["g.y", "g.c", "g.h", "g.out"], setup=setup_old_files("g.c", "g.h", "g.out"),
         file_size=512),
    Case("final parser on a full file system",
         ["-o", "full/p.c", "g.y"], 2, b"quarn: full/p.c: No space left on device\n",
         ["g.y", "full"], grammar=BIG_GRAMMAR, mount=("full", 16, {"p.c": b"old parser\n"}),
         check=check_full_directory({"p.c": b"old parser\n"})),
    Case("new parser on a full file system",
         ["-o", "full/p.c", "g.y"], 2, b"quarn: full/p.c: No space left on device\n",
         ["g.y", "full"], grammar=BIG_GRAMMAR, mount=("full", 16, None),
         check=check_full_directory({})),
    Case("report on a full file system",
         ["-v", "-o", "full/p.c", "g.y"], 2, b"quarn: full/p.out: No space left on device\n",
         ["g.y", "full"], grammar=BIG_GRAMMAR, mount=("full", 16, None),
         check=check_full_directory({})),
    Case("report on a full file system holding every earlier output",
         ["-d", "-v", "-g", "-o", "full/p.c", "g.y"], 2,
         b"quarn: full/p.out: No space left on device\n",
         ["g.y", "full"], grammar=BIG_GRAMMAR,
         mount=("full", 32, {n: old_text(n) for n in ("p.c", "p.h", "p.out", "p.dot")}),
         check=check_full_directory({n: old_text(n) for n in ("p.c", "p.h", "p.out", "p.dot")})),
]

# Each output of a run in turn leads to /dev/full while the earlier files of
# the others are there: the run fails on that output and changes no other.
for failing in SEMANTIC_OUTPUTS:
    semantic = failing in ("g.atr", "g.grd")
    names = SEMANTIC_OUTPUTS if semantic else ALL_OUTPUTS
    CASES.append(Case(
        "%s leads to /dev/full, the other outputs stay" % failing,
        ["-d", "-v", "-g", "g.y"], 2, NO_SPACE % failing.encode(),
        ["g.y"] + list(names), setup=setup_old_files(*names, link=failing),
        grammar=SEMANTIC if semantic else GRAMMAR))


def snapshot(directory):
    """Every regular file under directory (not through links): path -> bytes."""
    files = {}
    for root, dirs, names in os.walk(directory):
        for name in names:
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path):
                try:
                    with open(path, "rb") as handle:
                        files[os.path.relpath(path, directory)] = handle.read()
                except PermissionError:
                    pass
    return files


def changed_files(before, directory):
    problems = []
    after = snapshot(directory)
    for name, content in sorted(before.items()):
        if name == "g.y":
            continue
        if name not in after:
            problems.append("%s was removed" % name)
        elif after[name] != content:
            problems.append("%s was changed" % name)
    return problems


def masked(names):
    return sorted(TEMP.sub(rb"\1XXXXXX", n.encode()).decode() for n in names)


def fresh_directory(prefix):
    directory = tempfile.mkdtemp(prefix=prefix)
    os.chmod(directory, 0o777)
    return directory


def release(directory):
    for root, dirs, _ in os.walk(directory):
        for name in dirs:
            os.chmod(os.path.join(root, name), stat.S_IRWXU)
    os.chmod(directory, stat.S_IRWXU)
    shutil.rmtree(directory, ignore_errors=True)


def case_environment(case, skeletons, temporaries):
    env = {k: v for k, v in os.environ.items()
           if k not in ("QUARN_SIMPLE", "QUARN_HAIRY", "_POSIX_OPTION_ORDER")}
    if skeletons and case.setup != "copy-quarn":
        env.setdefault("QUARN_SIMPLE", os.path.join(skeletons, "SIMPLE.PRS"))
        env.setdefault("QUARN_HAIRY", os.path.join(skeletons, "HAIRY.PRS"))
    env["TMPDIR"] = temporaries
    env.update(case.env)
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    return env


def run_case(case, quarn, skeletons):
    directory = fresh_directory("quarn-faults-")
    temporaries = fresh_directory("quarn-faults-tmp-")
    mounted = []
    try:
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
            for old_name, content in (old or {}).items():
                with open(os.path.join(path, old_name), "wb") as handle:
                    handle.write(content)
        env = case_environment(case, skeletons, temporaries)
        before = snapshot(directory)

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
        stderr = TEMP.sub(rb"\1XXXXXX", run.stderr.replace(temporaries.encode(), b"TMP"))
        if case.stderr is not None and stderr != case.stderr:
            problems.append("stderr %r, expected %r" % (stderr, case.stderr))
        names = masked(os.listdir(directory))
        if names != sorted(case.files):
            problems.append("files %s, expected %s" % (names, sorted(case.files)))
        kept = masked(os.listdir(temporaries))
        if kept != sorted(case.kept):
            problems.append("temporaries %s, expected %s" % (kept, sorted(case.kept)))
        if case.status != 0:
            problems += changed_files(before, directory)
        if case.check:
            problems += case.check(directory)
        return problems
    finally:
        for path in mounted:
            subprocess.run(["umount", path], capture_output=True)
        release(directory)
        release(temporaries)


SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]


def run_signal_case(number, quarn, skeletons):
    """A semantic run with every output asked for, over earlier outputs,
    waits for its skeleton on a FIFO with every temporary and staging file
    made; the signal must end it and leave nothing behind."""
    directory = fresh_directory("quarn-faults-")
    temporaries = fresh_directory("quarn-faults-tmp-")
    process = None
    try:
        with open(os.path.join(directory, "g.y"), "wb") as handle:
            handle.write(b"%token NUM\n%semantic_parser\n%%\ne : e '+' NUM | NUM ;\n")
        setup_old_files(*ALL_OUTPUTS)(directory)
        os.mkfifo(os.path.join(directory, "hairy"))
        env = case_environment(Case("", [], 0, b"", []), skeletons, temporaries)
        env["QUARN_HAIRY"] = "hairy"
        before = snapshot(directory)
        process = subprocess.Popen([quarn, "-d", "-v", "-g", "g.y"], cwd=directory, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        # Waiting on the FIFO: three temporaries, and the staging files of
        # the report, the graph and the header beside the grammar.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            staged = [n for n in os.listdir(directory) if n.startswith("qo")]
            if len(os.listdir(temporaries)) == 3 and len(staged) >= 3:
                break
            time.sleep(0.02)
        else:
            return ["the run never reached the skeleton: %s, %s"
                    % (os.listdir(directory), os.listdir(temporaries))]
        time.sleep(0.05)
        process.send_signal(number)
        _, stderr = process.communicate(timeout=30)
        problems = []
        if process.returncode != -number:
            problems.append("status %d, expected the signal %d" % (process.returncode, number))
        left = sorted(os.listdir(directory))
        if left != sorted(["g.y", "hairy"] + list(ALL_OUTPUTS)):
            problems.append("files %s left" % left)
        if os.listdir(temporaries):
            problems.append("temporaries %s left" % os.listdir(temporaries))
        problems += changed_files(before, directory)
        if stderr and b"Sanitizer" in stderr:
            problems.append("sanitizer report: %r" % stderr[:300])
        return problems
    finally:
        if process and process.poll() is None:
            process.kill()
            process.wait()
        release(directory)
        release(temporaries)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quarn")
    parser.add_argument("--skeletons", default="")
    parser.add_argument("-k", default="")
    args = parser.parse_args()
    # The unprivileged user may not reach the build tree: quarn and the
    # skeletons are run from a copy that everyone can read.
    tools = tempfile.mkdtemp(prefix="quarn-faults-tools-")
    os.chmod(tools, 0o755)
    quarn = os.path.join(tools, "quarn")
    shutil.copy2(os.path.abspath(args.quarn), quarn)
    os.chmod(quarn, 0o755)
    skeletons = ""
    if args.skeletons:
        skeletons = os.path.join(tools, "skeletons")
        shutil.copytree(os.path.abspath(args.skeletons), skeletons)
        for name in os.listdir(skeletons):
            os.chmod(os.path.join(skeletons, name), 0o644)
        os.chmod(skeletons, 0o755)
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
    for number in SIGNALS:
        name = "%s removes every temporary and staging file" % signal.Signals(number).name
        if args.k not in name:
            continue
        problems = run_signal_case(number, quarn, skeletons)
        if problems:
            failed += 1
            print("FAIL %s\n    %s" % (name, "\n    ".join(problems)))
        else:
            passed += 1
            print("ok   %s" % name)
    shutil.rmtree(tools, ignore_errors=True)
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
