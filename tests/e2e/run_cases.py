#!/usr/bin/env python3
"""Runs the end-to-end case tables of quarn (format: tests/e2e/README.md).

usage: run_cases.py QUARN CASES... [--skeletons DIR] [-k SUBSTRING] [--timeout S]
"""

import argparse
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

KEYWORDS = {
    "args", "env", "file", "status", "stderr", "stdout", "expect", "contains",
    "lacks", "files", "absent", "argv0", "program", "link", "copy", "stdin",
}
NEEDS_NAME = {"file", "expect", "contains", "lacks", "absent", "program", "link", "copy"}
TEMP_PATTERNS = {"ta*": "ta", "ac*": "ac", "at*": "at"}
TEMP_SUFFIX = re.compile(r"[A-Za-z0-9]{6}\Z")


class CaseError(Exception):
    pass


class Section:
    def __init__(self, keyword, name, noeol, line):
        self.keyword = keyword
        self.name = name
        self.noeol = noeol
        self.line = line
        self.lines = []

    @property
    def text(self):
        text = "".join(line + "\n" for line in self.lines)
        if self.noeol and text.endswith("\n"):
            text = text[:-1]
        return text

    def one_line(self):
        """The value of a one-line section; blank lines after it (such as
        the ones that separate cases) do not count, and none means ''."""
        lines = list(self.lines)
        while lines and not lines[-1].strip():
            lines.pop()
        if not lines:
            return ""
        if len(lines) != 1:
            raise CaseError("line %d: `--- %s' takes exactly one line"
                            % (self.line, self.keyword))
        return lines[0]


class Case:
    def __init__(self, name, path, line):
        self.name = name
        self.path = path
        self.line = line
        self.sections = []

    def all(self, keyword):
        return [s for s in self.sections if s.keyword == keyword]

    def one(self, keyword):
        found = self.all(keyword)
        if len(found) > 1:
            raise CaseError("case %s: more than one `--- %s'" % (self.name, keyword))
        return found[0] if found else None


def parse_cases(path):
    """Cuts a table into cases; lines before the first case and between a
    case's name and its first section are comments."""
    with open(path, encoding="utf-8", newline="\n") as handle:
        content = handle.read()
    lines = content.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    cases, case, section = [], None, None
    names = set()
    for number, line in enumerate(lines, 1):
        if line.startswith("==="):
            name = line[3:].strip()
            if not name:
                raise CaseError("%s:%d: case without a name" % (path, number))
            if name in names:
                raise CaseError("%s:%d: duplicate case name %s" % (path, number, name))
            names.add(name)
            case = Case(name, path, number)
            cases.append(case)
            section = None
        elif line.startswith("---"):
            if case is None:
                raise CaseError("%s:%d: section outside a case" % (path, number))
            header = line[3:]
            if not header.startswith(" "):
                raise CaseError("%s:%d: malformed section line" % (path, number))
            header = header[1:]
            keyword, _, rest = header.partition(" ")
            noeol = False
            if rest == "noeol" or rest.startswith("noeol "):
                noeol = True
                rest = rest[6:]
            if keyword not in KEYWORDS:
                raise CaseError("%s:%d: unknown section `%s'" % (path, number, keyword))
            if keyword in NEEDS_NAME and not rest:
                raise CaseError("%s:%d: `--- %s' needs a name" % (path, number, keyword))
            if keyword not in NEEDS_NAME and rest:
                raise CaseError("%s:%d: `--- %s' takes no name" % (path, number, keyword))
            section = Section(keyword, rest, noeol, number)
            case.sections.append(section)
        elif section is not None:
            if line.startswith("\\---") or line.startswith("\\==="):
                line = line[1:]
            section.lines.append(line)
    return cases


def visible(text):
    """Shows tabs, carriage returns and other control characters."""
    out = []
    for char in text:
        if char == "\t":
            out.append("\\t")
        elif char == "\\":
            out.append("\\\\")
        elif ord(char) < 32 or ord(char) == 127:
            out.append("\\x%02x" % ord(char))
        else:
            out.append(char)
    return "".join(out)


def show_diff(what, expected, actual):
    def shown(text):
        lines = []
        for line in re.findall(r"[^\n]*\n|[^\n]+\Z", text):
            if line.endswith("\n"):
                lines.append(visible(line[:-1]))
            else:
                lines.append(visible(line) + "  [no newline]")
        return lines
    return "\n".join(difflib.unified_diff(shown(expected), shown(actual),
                                          "expected " + what, "actual " + what,
                                          lineterm=""))


def read_text(path):
    with open(path, "rb") as handle:
        return handle.read().decode("utf-8", "surrogateescape")


def list_files(directory):
    found = []
    for root, dirs, files in os.walk(directory):
        dirs.sort()
        for name in sorted(files + [d for d in dirs
                                    if os.path.islink(os.path.join(root, d))]):
            found.append(os.path.relpath(os.path.join(root, name), directory))
    return sorted(found)


def match_files(expected_words, present):
    """Exact set comparison; ta*, ac*, at* each take one temporary name."""
    remaining = list(present)
    problems = []
    for word in expected_words:
        if word in TEMP_PATTERNS:
            prefix = TEMP_PATTERNS[word]
            hits = [n for n in remaining
                    if n.startswith(prefix) and len(n) == 8 and TEMP_SUFFIX.match(n[2:])]
            if not hits:
                problems.append("no file matching %s" % word)
            else:
                remaining.remove(hits[0])
        elif word in remaining:
            remaining.remove(word)
        else:
            problems.append("missing file %r" % word)
    for name in remaining:
        problems.append("unexpected file %r" % name)
    return problems


def substitute(text, tokens):
    for token, value in tokens.items():
        text = text.replace(token, value)
    return text


def run_case(case, quarn, skeletons, timeout):
    tokens = {"@QUARN@": quarn, "@SKELETONS@": skeletons}
    failures = []
    with tempfile.TemporaryDirectory(prefix="quarn-e2e-") as directory:
        for section in case.all("file"):
            target = os.path.join(directory, section.name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as handle:
                handle.write(section.text.encode("utf-8", "surrogateescape"))
        for section in case.all("link"):
            target = os.path.join(directory, section.name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.symlink(substitute(section.one_line(), tokens), target)
        for section in case.all("copy"):
            target = os.path.join(directory, section.name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(substitute(section.one_line(), tokens), target)

        env = {k: v for k, v in os.environ.items()
               if k not in ("QUARN_SIMPLE", "QUARN_HAIRY", "_POSIX_OPTION_ORDER")}
        env["QUARN_SIMPLE"] = os.path.join(skeletons, "SIMPLE.PRS")
        env["QUARN_HAIRY"] = os.path.join(skeletons, "HAIRY.PRS")
        # The temporaries are made in the case's own directory, where the
        # files line sees the ones a run leaves; a case may name another.
        env["TMPDIR"] = directory
        env_section = case.one("env")
        for line in env_section.lines if env_section else []:
            line = substitute(line, tokens)
            if line.startswith("-"):
                env.pop(line[1:], None)
            elif "=" in line:
                name, _, value = line.partition("=")
                env[name] = value
            elif line.strip():
                raise CaseError("case %s: bad env line %r" % (case.name, line))

        args_section = case.one("args")
        args = shlex.split(substitute(args_section.one_line(), tokens)) \
            if args_section else []
        executable = quarn
        argv0 = "quarn"
        program = case.one("program")
        if program:
            executable = os.path.join(directory, program.name)
            if not os.path.lexists(executable):
                raise CaseError("case %s: program %r is neither linked nor copied"
                                % (case.name, program.name))
            argv0 = program.name
        argv0_section = case.one("argv0")
        if argv0_section:
            argv0 = argv0_section.one_line()

        stdin_section = case.one("stdin")
        stdin_text = (stdin_section.text.encode("utf-8", "surrogateescape")
                      if stdin_section else None)
        try:
            result = subprocess.run([argv0] + args, executable=executable, cwd=directory,
                                    env=env, input=stdin_text,
                                    stdin=None if stdin_section else subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            return ["timed out after %d s" % timeout]
        stdout = result.stdout.decode("utf-8", "surrogateescape")
        stderr = result.stderr.decode("utf-8", "surrogateescape")

        status_section = case.one("status")
        expected_status = 0
        if status_section:
            try:
                expected_status = int(status_section.one_line())
            except ValueError:
                raise CaseError("case %s: bad status" % case.name)
        if result.returncode != expected_status:
            failures.append("status %d, expected %d" % (result.returncode, expected_status))
        for stream, actual in (("stderr", stderr), ("stdout", stdout)):
            section = case.one(stream)
            expected = section.text if section else ""
            if actual != expected:
                failures.append("%s differs:\n%s" % (stream, show_diff(stream, expected, actual)))

        for section in case.all("expect"):
            path = os.path.join(directory, section.name)
            if not os.path.lexists(path):
                failures.append("file %r does not exist" % section.name)
                continue
            actual = read_text(path)
            if actual != section.text:
                failures.append("file %r differs:\n%s"
                                % (section.name, show_diff(section.name, section.text, actual)))
        for section in case.all("contains"):
            path = os.path.join(directory, section.name)
            if not os.path.lexists(path):
                failures.append("file %r does not exist" % section.name)
                continue
            file_lines = read_text(path).split("\n")
            position = 0
            for wanted in section.lines:
                while position < len(file_lines) and wanted not in file_lines[position]:
                    position += 1
                if position == len(file_lines):
                    failures.append("file %r: no line containing %r (in order)"
                                    % (section.name, visible(wanted)))
                    break
                position += 1
        for section in case.all("lacks"):
            path = os.path.join(directory, section.name)
            if not os.path.lexists(path):
                failures.append("file %r does not exist" % section.name)
                continue
            text = read_text(path)
            for unwanted in section.lines:
                if unwanted in text:
                    failures.append("file %r holds %r" % (section.name, visible(unwanted)))
        for section in case.all("absent"):
            if os.path.lexists(os.path.join(directory, section.name)):
                failures.append("file %r exists" % section.name)
        files_section = case.one("files")
        if files_section:
            words = shlex.split(files_section.one_line())
            problems = match_files(words, list_files(directory))
            if problems:
                failures.append("files: " + "; ".join(problems)
                                + "\n  present: " + " ".join(map(repr, list_files(directory))))
    return failures


def main():
    parser = argparse.ArgumentParser(description="Run quarn end-to-end case tables.")
    parser.add_argument("quarn")
    parser.add_argument("cases", nargs="+")
    parser.add_argument("--skeletons",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "..", "..", "skeletons"))
    parser.add_argument("-k", dest="select", default=None,
                        help="run only cases whose name contains this text")
    parser.add_argument("--timeout", type=int, default=60)
    options = parser.parse_args()
    quarn = os.path.abspath(options.quarn)
    skeletons = os.path.abspath(options.skeletons)
    if not os.access(quarn, os.X_OK):
        print("run_cases: %s is not an executable program" % quarn, file=sys.stderr)
        return 2

    total = failed = 0
    for path in options.cases:
        try:
            cases = parse_cases(path)
        except (CaseError, OSError, UnicodeDecodeError) as error:
            print("run_cases: %s" % error, file=sys.stderr)
            return 2
        if not cases:
            print("run_cases: %s holds no case" % path, file=sys.stderr)
            return 2
        for case in cases:
            if options.select and options.select not in case.name:
                continue
            total += 1
            try:
                failures = run_case(case, quarn, skeletons, options.timeout)
            except CaseError as error:
                failures = [str(error)]
            if failures:
                failed += 1
                print("FAIL %s (%s:%d)" % (case.name, path, case.line))
                for failure in failures:
                    print("  " + failure.replace("\n", "\n  "))
            else:
                print("ok   %s" % case.name)
    print("%d cases, %d failed" % (total, failed))
    if total == 0:
        print("run_cases: no case selected", file=sys.stderr)
        return 2
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
