#!/usr/bin/env python3
"""Generate, compile and run parsers made by quarn.

    run_parsers.py QUARN SKELETON_DIR table GRAMMAR.runs
    run_parsers.py QUARN SKELETON_DIR random GRAMMAR.runs
    run_parsers.py QUARN SKELETON_DIR memcheck GRAMMAR.runs
    run_parsers.py --direct [--direct-states=N] QUARN SKELETON_DIR table|random|memcheck GRAMMAR.runs

With --direct every parser is written as code (quarn --direct) and must do
exactly what the .runs file expects of the table parser; the random check
then also runs both parsers, traced, on every sentence and mutant and
compares their output, messages and trace. With --direct-states=N only N
states are written as code and the others run the table parser's loop, so
that the parse passes between the two all the time.

A .runs file describes one grammar (GRAMMAR.y next to it unless a
`--- grammar PATH` section names another) and the runs of its parser. Its
first block, `=== generate`, holds sections about generating and compiling:

    --- grammar     path of the grammar, relative to the .runs file
    --- options     quarn's options (shlex)
    --- output      the parser's file name (default: base name + ".c")
    --- lacks       text lines that must not occur in the parser file
    --- contains    text lines that must occur in the parser file, in order
    --- semantic    (empty) a semantic parser: gnu89, the .grd file linked
    --- random      (empty) take part in the random-sentence check
    --- memcheck    (empty) run every case under valgrind and the sanitizers
    --- copy        files beside the .runs file that quarn reads, one a line

Every other block `=== NAME` is a run of the compiled parser:

    --- args        the program's arguments (shlex)
    --- stdin       its standard input
    --- stdout      exact standard output (default: empty); `--- stdout
                    noeol` drops the newline of the last line
    --- stderr      exact standard error (default: empty)
    --- status      exit status (default 0)

`table` builds the parser with gcc and clang in every C standard with
-Wall -Wextra -pedantic -Werror and checks every run on every binary.
`random` checks random sentences of the grammar and random mutants of
them against an Earley recognizer. `memcheck` runs every case under
valgrind and under a sanitizer build.
"""

import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

import earley

COMPILERS = ["gcc", "clang"]
STANDARDS = ["c89", "c99", "c11", "c17", "c2x"]
WARNINGS = ["-Wall", "-Wextra", "-pedantic", "-Werror"]
# The semantic mode's action and guard functions are old-style
# definitions without a return type or value, as their fixed text makes
# them; everything else must still be warning-free.
SEMANTIC_FLAGS = ["-std=gnu89", "-Wall", "-Wextra", "-Werror",
                  "-Wno-implicit-int", "-Wno-return-type", "-Wno-unused-parameter"]


# quarn's options before those of a .runs file: ["--direct"] in the
# direct mode.
MODE_OPTIONS = []


class Failure(Exception):
    pass


def parse_blocks(path):
    blocks = []
    current = None
    section = None
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("=== "):
                current = {"name": line[4:].strip(), "sections": {}}
                blocks.append(current)
                section = None
            elif line.startswith("--- "):
                words = line[4:].split()
                section = words[0]
                current["sections"][section] = ""
                if "noeol" in words[1:]:
                    current.setdefault("noeol", []).append(section)
            elif section is not None:
                current["sections"][section] += line
    for block in blocks:
        for section in block.get("noeol", []):
            if block["sections"][section].endswith("\n"):
                block["sections"][section] = block["sections"][section][:-1]
    return blocks


def load(runs_path):
    blocks = parse_blocks(runs_path)
    generate = {}
    if blocks and blocks[0]["name"] == "generate":
        generate = blocks.pop(0)["sections"]
    here = os.path.dirname(os.path.abspath(runs_path))
    stem = os.path.splitext(os.path.basename(runs_path))[0]
    grammar = generate.get("grammar", stem + ".y").strip()
    return {
        "grammar": os.path.normpath(os.path.join(here, grammar)),
        "options": shlex.split(generate.get("options", "")),
        "output": generate.get("output", "").strip(),
        "lacks": generate.get("lacks", "").splitlines(),
        "contains": generate.get("contains", "").splitlines(),
        "semantic": "semantic" in generate,
        "random": "random" in generate,
        "copy": [os.path.join(here, name) for name in generate.get("copy", "").split()],
        "runs": blocks,
    }


def run(cmd, cwd, stdin="", env=None, timeout=60):
    # Latin-1 keeps every byte as one character, so bytes above 127 in
    # inputs and outputs compare exactly.
    return subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True,
                          encoding="latin-1", env=env, timeout=timeout)


def quarn_env(skeletons):
    env = dict(os.environ)
    env["QUARN_SIMPLE"] = os.path.join(skeletons, "SIMPLE.PRS")
    env["QUARN_HAIRY"] = os.path.join(skeletons, "HAIRY.PRS")
    return env


def generate(quarn, skeletons, entry, workdir, grammar_text=None, options=None):
    name = os.path.basename(entry["grammar"])
    target = os.path.join(workdir, name)
    if grammar_text is None:
        shutil.copy(entry["grammar"], target)
    else:
        with open(target, "w") as f:
            f.write(grammar_text)
    opts = MODE_OPTIONS + (entry["options"] if options is None else options)
    for path in entry.get("copy", []):
        shutil.copy(path, workdir)
    result = run([quarn] + opts + [name], workdir, env=quarn_env(skeletons))
    if result.returncode != 0:
        raise Failure("quarn %s %s: status %d\n%s" % (" ".join(opts), name,
                      result.returncode, result.stderr))
    # quarn's base name: up to the first '.', at most 8 characters.
    base = name.split(".")[0][:8]
    output = entry["output"] or base + ".c"
    if grammar_text is not None:
        output = base + ".c"
    path = os.path.join(workdir, output)
    if not os.path.exists(path):
        raise Failure("no parser file %s" % output)
    return path


def check_directives(text, output):
    """Every directive naming the file `output` names the line after it,
    and a file that points at the grammar (not written with -l) points
    back at itself too."""
    quoted = '"%s"' % output.replace("\\", "\\\\").replace('"', '\\"')
    directives = back = 0
    for number, line in enumerate(text.split("\n"), 1):
        match = re.match(r'#line (\d+) (".*")$', line)
        if not match:
            continue
        directives += 1
        if match.group(2) == quoted:
            back += 1
            if int(match.group(1)) != number + 1:
                raise Failure("line %d of %s: %s" % (number, output, line))
    if directives and not back:
        raise Failure("%s: no #line directive names the file itself" % output)


def check_text(entry, parser_path):
    with open(parser_path, encoding="latin-1") as f:
        text = f.read()
    check_directives(text, os.path.basename(parser_path))
    # The semantic mode's attribute and guard files point back at themselves.
    for suffix in (".atr", ".grd"):
        other = os.path.splitext(parser_path)[0] + suffix
        if entry["semantic"] and os.path.exists(other):
            with open(other, encoding="latin-1") as f:
                check_directives(f.read(), os.path.basename(other))
    for line in entry["lacks"]:
        if line and line in text:
            raise Failure("parser file contains %r" % line)
    position = 0
    for line in entry["contains"]:
        found = text.find(line, position)
        if found < 0:
            raise Failure("parser file lacks %r (in order)" % line)
        position = found + len(line)


def compile_variants(entry, parser_path, workdir, extra=()):
    """Yields (label, binary) for every compiler and standard."""
    sources = [parser_path]
    grd = os.path.splitext(parser_path)[0] + ".grd"
    for cc in COMPILERS:
        if shutil.which(cc) is None:
            raise Failure("compiler %s not found" % cc)
        variants = ([("gnu89", SEMANTIC_FLAGS)] if entry["semantic"] else
                    [(std, ["-std=" + std] + WARNINGS) for std in STANDARDS])
        for std, flags in variants:
            binary = os.path.join(workdir, "parser-%s-%s" % (cc, std))
            cmd = [cc] + flags + list(extra) + ["-o", binary]
            if entry["semantic"]:
                cmd += [parser_path, "-x", "c", grd]
            else:
                cmd += sources
            result = run(cmd, workdir)
            if result.returncode != 0 or result.stderr:
                raise Failure("%s -std=%s:\n%s" % (cc, std, result.stderr))
            yield "%s %s" % (cc, std), binary


def check_runs(entry, binary, label, workdir, prefix=()):
    for case in entry["runs"]:
        s = case["sections"]
        args = shlex.split(s.get("args", ""))
        result = run(list(prefix) + [binary] + args, workdir, s.get("stdin", ""))
        want_status = int(s.get("status", "0").strip() or 0)
        problems = []
        if result.stdout != s.get("stdout", ""):
            problems.append("stdout %r, expected %r" % (result.stdout, s.get("stdout", "")))
        if result.stderr != s.get("stderr", ""):
            problems.append("stderr %r, expected %r" % (result.stderr, s.get("stderr", "")))
        if result.returncode != want_status:
            problems.append("status %d, expected %d" % (result.returncode, want_status))
        if problems:
            raise Failure("%s, run %r:\n  %s" % (label, case["name"], "\n  ".join(problems)))


def command_table(quarn, skeletons, entry, workdir):
    parser = generate(quarn, skeletons, entry, workdir)
    check_text(entry, parser)
    # The same grammar gives the same file, in any directory.
    again = os.path.join(workdir, "again")
    os.mkdir(again)
    with open(parser, "rb") as f, open(generate(quarn, skeletons, entry, again), "rb") as g:
        if f.read() != g.read():
            raise Failure("a second run wrote a different parser file")
    count = 0
    for label, binary in compile_variants(entry, parser, workdir):
        check_runs(entry, binary, label, workdir)
        count += 1
    print("%s: %d builds, %d runs each" % (os.path.basename(entry["grammar"]), count,
                                           len(entry["runs"])))


def command_memcheck(quarn, skeletons, entry, workdir):
    parser = generate(quarn, skeletons, entry, workdir)
    cc = "gcc"
    std = "-std=gnu89" if entry["semantic"] else "-std=c99"
    grd = os.path.splitext(parser)[0] + ".grd"
    sources = [parser, "-x", "c", grd] if entry["semantic"] else [parser]
    plain = os.path.join(workdir, "parser-valgrind")
    result = run([cc, std, "-g", "-O1", "-o", plain] + sources, workdir)
    if result.returncode != 0:
        raise Failure(result.stderr)
    valgrind = ["valgrind", "-q", "--error-exitcode=99", "--leak-check=full",
                "--errors-for-leak-kinds=all", "--show-leak-kinds=all"]
    check_runs(entry, plain, "valgrind", workdir, prefix=valgrind)
    sanitized = os.path.join(workdir, "parser-sanitized")
    result = run([cc, std, "-g", "-O1", "-fsanitize=address,undefined",
                  "-fno-sanitize-recover=all", "-o", sanitized] + sources, workdir)
    if result.returncode != 0:
        raise Failure(result.stderr)
    check_runs(entry, sanitized, "sanitizers", workdir)
    print("%s: %d runs under valgrind and the sanitizers" % (
        os.path.basename(entry["grammar"]), len(entry["runs"])))


# The token codes of an input line, for yylex to return one by one: the
# harnesses that run a parser on a sentence a line share it.
READ_CODES = r"""
#include <stdlib.h>
static int yycodes[4096];
static int yycount, yynext;
static void read_codes(char *line)
{
  char *p = line;
  char *end;
  yycount = yynext = 0;
  for (;;) {
    long code = strtol(p, &end, 10);
    if (end == p)
      break;
    yycodes[yycount++] = (int) code;
    p = end;
  }
}
"""

# The random check: the grammar stripped of its C code, a lexer that reads
# one sentence of token codes per line, and a main that prints 1 for a
# sentence the parser accepts without any error and 0 otherwise.
RECOGNIZER_MAIN = READ_CODES + r"""
int yylex(void)
{
  return yynext < yycount ? yycodes[yynext++] : 0;
}
void yyerror(const char *message)
{
  (void) message;
}
int main(void)
{
  char line[65536];
  while (fgets(line, sizeof line, stdin)) {
    read_codes(line);
    printf("%d\n", yyparse() == 0 && yynerrs == 0);
  }
  return 0;
}
"""


def traced_recognizer(quarn, skeletons, entry, workdir, stripped, options):
    """The recognizer with the trace on and yyerror's messages printed,
    from quarn with `options` (besides -t) in a folder of its own."""
    folder = os.path.join(workdir, "traced" + "".join(options))
    os.mkdir(folder)
    source = stripped.replace("int main(void)\n{\n",
                              "int main(void)\n{\n  yydebug = 1;\n", 1)
    source = source.replace("  (void) message;\n", '  printf("%s\\n", message);\n', 1)
    name = os.path.basename(entry["grammar"])
    with open(os.path.join(folder, name), "w") as f:
        f.write(source)
    result = run([quarn, "-t"] + options + [name], folder, env=quarn_env(skeletons))
    if result.returncode != 0:
        raise Failure("quarn -t %s: %s" % (" ".join(options), result.stderr))
    binary = os.path.join(folder, "recognizer")
    parser = os.path.join(folder, name.split(".")[0][:8] + ".c")
    result = run(["gcc", "-std=c99", "-O1", "-DYYERROR_VERBOSE", "-o", binary, parser], folder)
    if result.returncode != 0:
        raise Failure(result.stderr)
    return binary


def compare_traced(quarn, skeletons, entry, workdir, stripped, lines):
    """The table parser and the parser as code, both traced, say the same
    on every line: answers, messages, trace and status; with lookahead
    correction too."""
    for correction in ([], ["--lac"]):
        outputs = []
        for options in (correction, MODE_OPTIONS + correction):
            binary = traced_recognizer(quarn, skeletons, entry, workdir, stripped, options)
            outputs.append(run([binary], workdir, lines, timeout=300))
        compare_outputs(*outputs)


def compare_outputs(table, direct):
    for what in ("stdout", "stderr", "returncode"):
        if getattr(table, what) != getattr(direct, what):
            table_lines = str(getattr(table, what)).split("\n")
            direct_lines = str(getattr(direct, what)).split("\n")
            for number, (a, b) in enumerate(zip(table_lines, direct_lines), 1):
                if a != b:
                    break
            else:
                number, a, b = min(len(table_lines), len(direct_lines)), "(end)", "(end)"
            raise Failure("the parsers differ in %s at line %d: table %r, direct %r" % (
                what, number, a, b))
    if "Entering state" not in table.stderr or "Reducing by rule" not in table.stderr:
        raise Failure("the traced parsers wrote no trace")


def command_random(quarn, skeletons, entry, workdir, sentences=300, mutants=3):
    if not entry["random"]:
        print("%s: not part of the random check" % os.path.basename(entry["grammar"]))
        return
    with open(entry["grammar"]) as f:
        source = f.read()
    grammar = earley.read_grammar(source)
    stripped = earley.strip_grammar(source) + "%%\n" + RECOGNIZER_MAIN
    parser = generate(quarn, skeletons, entry, workdir, stripped, options=[])
    binary = os.path.join(workdir, "recognizer")
    result = run(["gcc", "-std=c99", "-O1", "-o", binary, parser], workdir)
    if result.returncode != 0:
        raise Failure(result.stderr)
    with open(parser) as f:
        codes = earley.token_codes(f.read(), grammar)

    rng = random.Random(os.path.basename(entry["grammar"]))
    tests = []
    for _ in range(sentences):
        sentence = grammar.random_sentence(rng)
        tests.append(sentence)
        for _ in range(mutants):
            tests.append(grammar.mutate(sentence, rng))
    lines = "".join(" ".join(str(codes[t]) for t in s) + "\n" for s in tests)
    result = run([binary], workdir, lines)
    if MODE_OPTIONS:
        compare_traced(quarn, skeletons, entry, workdir, stripped, lines)
    answers = result.stdout.split()
    if len(answers) != len(tests):
        raise Failure("recognizer gave %d answers for %d sentences\n%s" % (
            len(answers), len(tests), result.stderr))
    accepted = 0
    for sentence, answer in zip(tests, answers):
        expected = grammar.recognizes(sentence)
        accepted += expected
        if (answer == "1") != expected:
            raise Failure("sentence %s: parser says %s, Earley says %s" % (
                " ".join(sentence), answer, int(expected)))
    print("%s: %d sentences agree with Earley (%d in the language)%s" % (
        os.path.basename(entry["grammar"]), len(tests), accepted,
        ", table and direct parser alike" if MODE_OPTIONS else ""))


def main():
    arguments = sys.argv[1:]
    while arguments and arguments[0].startswith("--direct"):
        MODE_OPTIONS.append(arguments.pop(0))
    quarn, skeletons, command, runs_path = arguments[:4]
    entry = load(runs_path)
    commands = {"table": command_table, "random": command_random,
                "memcheck": command_memcheck}
    with tempfile.TemporaryDirectory(prefix="quarn-run-") as workdir:
        try:
            commands[command](os.path.abspath(quarn), os.path.abspath(skeletons), entry, workdir)
        except Failure as failure:
            print("FAIL %s %s: %s" % (command, os.path.basename(runs_path), failure))
            sys.exit(1)


if __name__ == "__main__":
    main()
