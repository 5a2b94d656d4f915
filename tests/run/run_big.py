#!/usr/bin/env python3
"""Parsers of grammars past the 16-bit bounds, compiled and run.

    run_big.py QUARN SKELETON_DIR SHAPE KINDS [--sentences N]

Generates the grammar of KINDS statement kinds in the shape SHAPE
(bench/gen_kinds.py), has quarn write its parser, the semantic parser of
the same grammar, and the -v, -g and -x outputs, compiles the parsers with
gcc and clang (C89 without #line directives, C11, and as C++ for the simple
one) with every warning an error, and has each binary decide a table of sentences: random
sentences of the grammar, mutants of them, and the forms of the first and
the last kinds (the lowest and highest numbers of every table). A parser
with lookahead correction and verbose messages is built as well. Every
answer must agree with the Earley recognizer of earley.py, which reads the
grammar text and knows nothing of quarn's tables. The grammar must go past
16 bits somewhere: a check fails when every table of the parser is short.
A copy of the grammar with the last kind's rule given twice has one
reduce/reduce conflict: its -x explanation, -v report and -g graph must
name the same state, and the example must be the last kind's sentence.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))

import earley  # noqa: E402
import gen_kinds  # noqa: E402
from run_parsers import RECOGNIZER_MAIN, SEMANTIC_FLAGS, WARNINGS, quarn_env  # noqa: E402


class Failure(Exception):
    pass


# The semantic parser's main: its yyerror is the guards' flag, so the
# recognizer reports nothing itself.
SEMANTIC_MAIN = RECOGNIZER_MAIN.replace(
    "void yyerror(const char *message)\n{\n  (void) message;\n}\n", "")


def run(cmd, cwd, stdin=None, timeout=600):
    return subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True, text=True,
                          timeout=timeout, env=quarn_env(SKELETONS) if cmd[0] == QUARN else None)


def quarn(args, cwd):
    result = run([QUARN] + args, cwd)
    if result.returncode != 0 or result.stderr:
        raise Failure("quarn %s: status %d\n%s" % (" ".join(args), result.returncode,
                                                   result.stderr[:2000]))


def compile_parser(cmd, cwd):
    result = run(cmd, cwd)
    if result.returncode != 0:
        raise Failure("%s\n%s" % (" ".join(cmd), result.stderr[:3000]))


def sentences(grammar, kinds, count, rng):
    """Random sentences with a mutant each, and both forms of the first and
    the last kind, well-formed and cut short."""
    table = []
    for _ in range(count):
        sentence = grammar.random_sentence(rng)
        table.append(sentence)
        table.append(grammar.mutate(sentence, rng))
    # The rules that hold a kind's keyword: alternatives of stmt, or of a
    # nonterminal that is one.
    stmt = grammar.by_lhs["stmt"]
    for kind in (0, kinds - 1):
        keyword = "KW%d" % kind
        for lhs, rhs in grammar.rules:
            if keyword in rhs and (lhs == "stmt" or [lhs] in stmt):
                words = []
                for symbol in rhs:
                    words += _shortest(grammar, symbol)
                table.append(words)
                table.append(words[:-1])
                table.append(words + words)
    return table


def _shortest(grammar, symbol):
    """A shortest sentence of `symbol`."""
    if symbol in grammar.terminals:
        return [symbol]
    best = min(grammar.by_lhs[symbol],
               key=lambda rhs: 1 + max([grammar.height.get(s, 0) for s in rhs] or [0]))
    words = []
    for s in best:
        words += _shortest(grammar, s)
    return words


def decide(binary, table, codes, cwd):
    lines = "".join(" ".join(str(codes[t]) for t in s) + "\n" for s in table)
    result = run([binary], cwd, lines)
    answers = result.stdout.split()
    if result.returncode != 0 or len(answers) != len(table):
        raise Failure("%s gave %d answers for %d sentences (status %d)\n%s" % (
            os.path.basename(binary), len(answers), len(table), result.returncode,
            result.stderr[:2000]))
    return answers


def main():
    global QUARN, SKELETONS
    parser = argparse.ArgumentParser()
    parser.add_argument("quarn")
    parser.add_argument("skeletons")
    parser.add_argument("shape", choices=sorted(gen_kinds.SHAPES))
    parser.add_argument("kinds", type=int)
    parser.add_argument("--sentences", type=int, default=150)
    args = parser.parse_args()
    QUARN, SKELETONS = os.path.abspath(args.quarn), os.path.abspath(args.skeletons)

    source = gen_kinds.grammar(args.shape, args.kinds)
    grammar = earley.read_grammar(source)
    rng = random.Random("%s-%d" % (args.shape, args.kinds))
    table = sentences(grammar, args.kinds, args.sentences, rng)
    expected = [grammar.recognizes(s) for s in table]
    if all(expected) or not any(expected):
        raise Failure("the sentence table does not mix members and non-members")

    with tempfile.TemporaryDirectory(prefix="quarn-big-") as workdir:
        plain = earley.strip_grammar(source) + "%%\n"
        with open(os.path.join(workdir, "big.y"), "w") as f:
            f.write(plain + RECOGNIZER_MAIN)
        with open(os.path.join(workdir, "sem.y"), "w") as f:
            f.write("%semantic_parser\n" + plain + SEMANTIC_MAIN)
        # Lookahead correction and verbose messages walk copies of the
        # state stack of their own.
        with open(os.path.join(workdir, "lac.y"), "w") as f:
            f.write("%define parse.lac full\n%define parse.error verbose\n" + plain + RECOGNIZER_MAIN)
        quarn(["-v", "-g", "-x", "big.y"], workdir)
        quarn(["-t", "-o", "debug.c", "big.y"], workdir)
        # C89 numbers lines up to 32767 only, and these files are longer:
        # the C89 parser is written without #line directives.
        quarn(["-l", "-o", "nolines.c", "big.y"], workdir)
        quarn(["sem.y"], workdir)
        quarn(["lac.y"], workdir)

        with open(os.path.join(workdir, "big.c")) as f:
            parser_text = f.read()
        types = set(re.findall(r"static const (\w+) yy\w+\[\] =", parser_text))
        if "int" not in types:
            raise Failure("every table of the parser is short: the grammar fits 16 bits")
        codes = earley.token_codes(parser_text, grammar)
        check_report(workdir, parser_text)
        conflict_state = check_conflict(workdir, source, grammar, args.kinds)

        binaries = []
        for cc in ("gcc", "clang"):
            if shutil.which(cc) is None:
                raise Failure("compiler %s not found" % cc)
            for std, source in (("c89", "nolines.c"), ("c11", "big.c")):
                binary = "big-%s-%s" % (cc, std)
                compile_parser([cc, "-std=" + std] + WARNINGS + ["-O1", "-o", binary, source], workdir)
                binaries.append(binary)
            binary = "sem-%s" % cc
            compile_parser([cc] + SEMANTIC_FLAGS + ["-O1", "-o", binary, "sem.c", "-x", "c", "sem.grd"],
                           workdir)
            binaries.append(binary)
        compile_parser(["g++", "-x", "c++"] + WARNINGS + ["-O1", "-o", "big-c++", "big.c"], workdir)
        binaries.append("big-c++")
        compile_parser(["clang", "-std=c11"] + WARNINGS + ["-O1", "-o", "lac", "lac.c"], workdir)
        binaries.append("lac")
        # The debug parser traces to standard error; its answers count too.
        compile_parser(["gcc", "-std=c99"] + WARNINGS + ["-O1", "-o", "debug", "debug.c"], workdir)
        binaries.append("debug")

        for binary in binaries:
            answers = decide(os.path.join(workdir, binary), table, codes, workdir)
            for sentence, answer, member in zip(table, answers, expected):
                if (answer == "1") != member:
                    raise Failure("%s: sentence %s: parser says %s, Earley says %d" % (
                        binary, " ".join(sentence[:60]), answer, member))
    print("%s %d: %s; %d sentences (%d in the language) agree with Earley on %d binaries; "
          "the doubled rule's conflict in state %d" % (
              args.shape, args.kinds, ", ".join(sorted(types)), len(table), sum(expected),
              len(binaries), conflict_state))


def check_report(workdir, parser_text):
    """The -v report lists every state and the -g graph draws each."""
    states = len(re.search(r"yydefact\[\] = \{([^}]*)\}", parser_text).group(1).split(","))
    with open(os.path.join(workdir, "big.out"), encoding="latin-1") as f:
        report = f.read()
    if ("\nstate %d\n" % (states - 1)) not in report or ("\nstate %d\n" % states) in report:
        raise Failure("the report does not list states 0 .. %d" % (states - 1))
    with open(os.path.join(workdir, "big.dot"), encoding="latin-1") as f:
        graph = f.read()
    nodes = set(re.findall(r"^  s(\d+) \[", graph, re.M))
    if len(nodes) != states:
        raise Failure("the graph draws %d states of %d" % (len(nodes), states))


def check_conflict(workdir, source, grammar, kinds):
    keyword = "KW%d" % (kinds - 1)
    lhs, rhs = next((l, r) for l, r in grammar.rules if keyword in r)
    twice = source.replace("\n%%\n", "\n%%%%\n%s : %s ;\n" % (lhs, " ".join(rhs)), 1)
    with open(os.path.join(workdir, "twice.y"), "w") as f:
        f.write(twice)
    result = run([QUARN, "-x", "-v", "-g", "twice.y"], workdir)
    explained = re.search(r"^twice\.y:\d+: conflict in state (\d+) on ", result.stderr, re.M)
    if result.returncode != 0 or not explained:
        raise Failure("quarn -x twice.y: status %d\n%s" % (result.returncode, result.stderr[:2000]))
    state = int(explained.group(1))
    example = re.search(r"^  example: (.*)$", result.stderr, re.M)
    if not example or not example.group(1).startswith(keyword + " "):
        raise Failure("the example does not begin with %s:\n%s" % (keyword, result.stderr[:2000]))
    with open(os.path.join(workdir, "twice.out"), encoding="latin-1") as f:
        if "State %d contains 1 reduce/reduce conflict." % state not in f.read():
            raise Failure("the report does not give the conflict to state %d" % state)
    with open(os.path.join(workdir, "twice.dot"), encoding="latin-1") as f:
        node = re.search(r"^  s%d \[label=.*\bcolor=red\b" % state, f.read(), re.M)
    if not node:
        raise Failure("the graph does not mark state %d" % state)
    return state


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAIL", failure)
        sys.exit(1)
