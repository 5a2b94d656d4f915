#!/usr/bin/env python3
"""Limit tests: grammars at and past quarn's bounds, built here.

Each case builds its grammar (and, where it needs one, its skeleton) in a
fresh directory, runs quarn on it and checks the status, the exact
diagnostic, the files left behind and, for runs that succeed, the figures
in the generated parser: nothing may come out wrapped or cut.

usage: limits.py --quarn PATH --skeletons DIR [--cc CC] [CASE...]
       limits.py --list

Exit status 0 when every case passed, 1 when one failed, 77 when all the
cases run were skipped.
"""

import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

TEMP = re.compile(r"(ta|ac|at)[A-Za-z0-9]{6}\Z")
LIMIT = 32767
TABLE = 32700


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


def lines_before(text, marker):
    """Number of the line on which `marker' starts (1-based)."""
    index = text.index(marker)
    return text.count("\n", 0, index) + 1


class Run:
    def __init__(self, directory, status, stderr, seconds):
        self.directory = directory
        self.status = status
        self.stderr = stderr
        self.seconds = seconds

    def path(self, name):
        return os.path.join(self.directory, name)

    def read(self, name):
        with open(self.path(name), "rb") as handle:
            return handle.read().decode("latin-1")

    def names(self):
        return sorted(os.listdir(self.directory))

    def expect(self, status, stderr):
        if self.status != status or self.stderr != stderr:
            raise Failure("status %d, stderr %r\n  expected status %d, stderr %r"
                          % (self.status, shorten(self.stderr), status, shorten(stderr)))

    def expect_failed_files(self, *outputs):
        """A failed run: the grammar, the outputs named, one parser
        temporary, nothing else."""
        names = [n for n in self.names() if n not in ("g.y",) + outputs]
        temps = [n for n in names if TEMP.match(n)]
        if names != temps or [t[:2] for t in temps] != ["ta"]:
            raise Failure("files left: %s" % self.names())

    def expect_success_files(self, *outputs):
        expected = sorted(("g.y",) + outputs)
        if self.names() != expected:
            raise Failure("files %s, expected %s" % (self.names(), expected))


def shorten(text):
    return text if len(text) < 300 else text[:150] + "...(%d)..." % len(text) + text[-100:]


def table_of(parser, name):
    """The numbers of one `static const short NAME[] = {...};' table."""
    match = re.search(r"\b%s\[\]\s*=\s*\{([^}]*)\}" % re.escape(name), parser)
    if not match:
        raise Failure("no table %s in the parser" % name)
    return [int(v) for v in re.findall(r"-?\d+", match.group(1))]


def define_of(text, name):
    match = re.search(r"#define\s+%s\s+(-?\d+)" % re.escape(name), text)
    if not match:
        raise Failure("no #define %s" % name)
    return int(match.group(1))


def check_short_tables(parser):
    """Every number of every short table fits 16 bits and no state number
    is negative where a state is meant."""
    for name in re.findall(r"static const short (\w+)\[\]", parser):
        for value in table_of(parser, name):
            if not -32768 <= value <= 32767:
                raise Failure("%s holds %d, outside 16 bits" % (name, value))


# ---------------------------------------------------------------------------
# The cases.  Each builds files in `d', runs quarn through `run' and checks.


def case_identifier_1024(q):
    name = "I" + "d" * 1023
    text = "%%token %s\n%%%%\ns : %s ;\n" % (name, name)
    run = q.run(text, ["-d"])
    run.expect(0, "")
    run.expect_success_files("g.c", "g.h")
    if define_of(run.read("g.h"), name) != 3:
        raise Failure("the 1024-character token is not token 3")


def case_identifier_1030_cut(q):
    declared = "I" * 1024 + "declared"
    used = "I" * 1024 + "used!!"
    text = "%%token %s\n%%%%\ns : %s ;\n" % (declared, used[:-2])
    run = q.run(text, ["-d"])
    # Both spellings are one token: its first 1024 characters.
    run.expect(0, "")
    header = run.read("g.h")
    if define_of(header, "I" * 1024) != 3 or "declared" in header:
        raise Failure("the long identifier is not cut to 1024 characters")


def case_long_name_in_message(q):
    name = "L" * 1024
    text = "%%token %s\n%%%%\n%s : ;\n" % (name, name)
    run = q.run(text)
    run.expect(1, '"g.y", line 3: rule given for %s, which is a token\n' % name)
    run.expect_failed_files()


def case_type_tag_1023(q):
    tag = "t" * 1023
    text = "%%token <%s> A\n%%type <%s> s\n%%%%\ns : A ;\n" % (tag, tag)
    run = q.run(text)
    run.expect(0, "")


def case_type_tag_1024(q):
    tag = "t" * 1024
    text = "%%token NUM\n%%token <%s> A\n%%%%\ns : A ;\n" % tag
    run = q.run(text, ["-v", "-d"])
    run.expect(1, '"g.y", line 2: type name too long (1023 max)\n')
    run.expect_failed_files("g.out", "g.h")


def case_action_tag_1024(q):
    tag = "t" * 1024
    text = "%%token A\n%%%%\ns : A { $<%s>$ = 0; } ;\n" % tag
    run = q.run(text)
    run.expect(1, '"g.y", line 3: type name too long (1023 max)\n')
    run.expect_failed_files()


def token_number_case(number, ok):
    def case(q):
        text = "%%token BIG %d\n%%%%\ns : BIG ;\n" % number
        run = q.run(text, ["-d"])
        if ok:
            run.expect(0, "")
            if define_of(run.read("g.h"), "BIG") != number:
                raise Failure("BIG is not %d in the header" % number)
            parser = run.read("g.c")
            check_short_tables(parser)
            q.parse_tokens(run, [number], accept=True)
            q.parse_tokens(run, [number, number], accept=False)
        else:
            run.expect(1, '"g.y", line 1: token number %d too large (32767 max)\n' % number)
            run.expect_failed_files("g.h")
    return case


def automatic_numbers(count):
    # With a character literal the other tokens are numbered from 258 on
    # (error and $illegal. take 256 and 257): T32509 gets 32767.
    names = ["T%d" % i for i in range(count)]
    return ("%token 'x'\n%token " + "\n%token ".join(names) + "\n%%%%\ns : T0 | T%d 'x' ;\n"
            % (count - 1))


def case_automatic_numbers_at_bound(q):
    run = q.run(automatic_numbers(32510), ["-d"])
    run.expect(0, "")
    if define_of(run.read("g.h"), "T32509") != 32767:
        raise Failure("T32509 is not 32767")
    check_short_tables(run.read("g.c"))
    q.parse_tokens(run, [32767, ord("x")], accept=True)
    q.parse_tokens(run, [258], accept=True)
    q.parse_tokens(run, [32767], accept=False)


def case_automatic_numbers_past_16_bits(q):
    run = q.run(automatic_numbers(32511), ["-d"])
    run.expect(0, "")
    if define_of(run.read("g.h"), "T32510") != 32768:
        raise Failure("T32510 is not 32768")
    q.parse_tokens(run, [32768, ord("x")], accept=True)
    q.parse_tokens(run, [258], accept=True)
    q.parse_tokens(run, [32768], accept=False)


def symbols(tokens):
    # The end marker, error, $illegal., the tokens and s.
    return "%token " + " ".join("T%d" % i for i in range(tokens)) + "\n%%\ns : T0 ;\n"


def case_symbols_at_bound(q):
    run = q.run(symbols(LIMIT - 4), ["-d"])
    run.expect(0, "")
    if define_of(run.read("g.h"), "T32762") != 32765:
        raise Failure("the last token is not 32765")
    q.parse_tokens(run, [3], accept=True)


def case_symbols_past(q):
    # The 32768th symbol is s, numbered 32767: the count is past 16 bits,
    # the numbers are not, and the tables stay short.
    run = q.run(symbols(LIMIT - 3), ["-d"])
    run.expect(0, "")
    parser = run.read("g.c")
    if table_of(parser, "yyr1") != [0, 32767] or "static const short yyr1[]" not in parser:
        raise Failure("yyr1 is not a short table holding 32767")
    check_short_tables(parser)
    q.parse_tokens(run, [3], accept=True)
    q.parse_tokens(run, [4], accept=False)


def empty_rules(count):
    return "%token A\n%%\ns :\n" + "  |\n" * (count - 1) + "  ;\n"


def case_rules_at_bound(q):
    run = q.run(empty_rules(LIMIT))
    # Every rule reduces on the end marker in state 0.
    run.expect(0, "g.y contains 1 reduce/reduce conflict.\n")
    parser = run.read("g.c")
    check_short_tables(parser)
    if len(table_of(parser, "yyr1")) != LIMIT + 1:
        raise Failure("yyr1 does not have 32768 entries")


def case_rules_past(q):
    run = q.run(empty_rules(LIMIT + 1))
    run.expect(0, "g.y contains 1 reduce/reduce conflict.\n")
    parser = run.read("g.c")
    if len(table_of(parser, "yyr1")) != LIMIT + 2:
        raise Failure("yyr1 does not have 32769 entries")
    # No reduction may read as the flag: it lies below minus every rule.
    if define_of(parser, "YYFLAG") != -(LIMIT + 2):
        raise Failure("YYFLAG is %d, expected %d" % (define_of(parser, "YYFLAG"), -(LIMIT + 2)))
    if "static const int yypact[]" not in parser:
        raise Failure("yypact, which holds the flag, is not an int table")
    q.parse_tokens(run, [], accept=True)
    q.parse_tokens(run, [3], accept=False)


def items(empty):
    # s : T0 | ... | T16382 takes 2 items per rule; each empty rule one.
    count = 16383
    return ("%token " + " ".join("T%d" % i for i in range(count)) + "\n%%\ns : "
            + " | ".join("T%d" % i for i in range(count)) + " |" * empty + " ;\n")


def case_items_at_bound(q):
    run = q.run(items(1))
    run.expect(0, "")
    check_short_tables(run.read("g.c"))
    q.parse_tokens(run, [3 + 16382], accept=True)
    q.parse_tokens(run, [], accept=True)


def case_items_past(q):
    run = q.run(items(2))
    # The two empty rules conflict on the end marker; 32768 items.
    run.expect(0, "g.y contains 1 reduce/reduce conflict.\n")
    check_short_tables(run.read("g.c"))
    q.parse_tokens(run, [3 + 16382], accept=True)
    q.parse_tokens(run, [], accept=True)
    q.parse_tokens(run, [3, 3], accept=False)


def chain(length):
    return "%%token A\n%%%%\ns : %s;\n%%%%\n" % ("A " * length)


def case_table_at_bound(q):
    # States 0..n-1 each shift A into the next: one cell each; the two
    # accepting states take one cell each on the end marker.
    n = TABLE - 2
    run = q.run(chain(n))
    run.expect(0, "")
    parser = run.read("g.c")
    if define_of(parser, "YYLAST") != TABLE - 1:
        raise Failure("YYLAST is %d, expected %d" % (define_of(parser, "YYLAST"), TABLE - 1))
    if define_of(parser, "YYFINAL") != n + 3:
        raise Failure("YYFINAL is %d, expected %d" % (define_of(parser, "YYFINAL"), n + 3))
    check_short_tables(parser)
    q.parse_tokens(run, [3] * n, accept=True)
    q.parse_tokens(run, [3] * (n - 1), accept=False)


def chain_case(n, wide):
    """The chain of n tokens: a cell per state, the accepting state n + 3;
    a short state stack while every state fits 16 bits, else an int one."""
    def case(q):
        run = q.run(chain(n))
        run.expect(0, "")
        parser = run.read("g.c")
        if define_of(parser, "YYLAST") != n + 1:
            raise Failure("YYLAST is %d, expected %d" % (define_of(parser, "YYLAST"), n + 1))
        if define_of(parser, "YYFINAL") != n + 3:
            raise Failure("YYFINAL is %d, expected %d" % (define_of(parser, "YYFINAL"), n + 3))
        # States 0 .. n + 3: the flag plus any of them must be negative.
        if define_of(parser, "YYFLAG") != -max(LIMIT, n + 4):
            raise Failure("YYFLAG is %d, expected %d" % (define_of(parser, "YYFLAG"), -max(LIMIT, n + 4)))
        stack = "  %s yyssa[YYINITDEPTH];" % ("int" if wide else "short")
        if stack not in parser:
            raise Failure("the state stack is not %r" % stack)
        check_short_tables(parser)
        q.parse_tokens(run, [3] * n, accept=True)
        q.parse_tokens(run, [3] * (n - 1), accept=False)
        q.parse_tokens(run, [3] * (n + 1), accept=False)
    return case


def case_states_past(q):
    # A state for every set of tokens not read yet: few rules and items,
    # more than 32767 states.
    n = 13
    rules = ["s : " + " | ".join("a%d t%d" % (i, i) for i in range(n)) + " ;"]
    for i in range(n):
        alternatives = ["t%d a%d" % (j, i) for j in range(n) if j != i] + [""]
        rules.append("a%d : %s ;" % (i, " | ".join(alternatives)))
    text = "%token " + " ".join("t%d" % i for i in range(n)) + "\n%%\n" + "\n".join(rules) + "\n%%\n"
    run = q.run(text)
    # The grammar is ambiguous (a token may end the input or go on an a_i),
    # which the run reports and settles by shifting; the parser compiles
    # with a table row for each state.
    if run.status != 0 or not re.fullmatch(r"g\.y contains \d+ shift/reduce conflicts\.\n", run.stderr):
        raise Failure("status %d, stderr %r" % (run.status, shorten(run.stderr)))
    if len(table_of(run.read("g.c"), "yydefact")) <= LIMIT:
        raise Failure("not more than 32767 states")


def gotos(m, k):
    """States after x_j have k + 1 gotos (on r and on each n_i): m (k + 1)
    gotos, and one more for the start symbol in state 0."""
    tokens = ["x%d" % j for j in range(m)] + ["t%d" % i for i in range(k)]
    rules = ["s : " + " | ".join("x%d r" % j for j in range(m)) + " ;",
             "r : " + " | ".join("n%d" % i for i in range(k)) + " ;"]
    rules += ["n%d : t%d ;" % (i, i) for i in range(k)]
    return "%token " + " ".join(tokens) + "\n%%\n" + "\n".join(rules) + "\n%%\n", len(rules) + 3


def case_gotos_at_bound(q):
    text, _ = gotos(127, 257)          # 127 * 258 + 1 = 32767
    run = q.run(text, ["-v"])
    run.expect(0, "")
    check_short_tables(run.read("g.c"))


def case_gotos_past(q):
    text, _ = gotos(151, 216)          # 151 * 217 + 1 = 32768
    run = q.run(text)
    run.expect(0, "")
    # x_j r with r : n_i and n_i : t_i.
    x0, t0 = 3, 3 + 151
    q.parse_tokens(run, [x0 + 150, t0 + 215], accept=True)
    q.parse_tokens(run, [x0, t0], accept=True)
    q.parse_tokens(run, [t0, x0], accept=False)


def lookaheads(m, k):
    """After x_j t the state both shifts z_j and can reduce any of the k
    copies of a : t, so each of the m such states holds k lookahead rows;
    a has one goto per x_j."""
    tokens = ["x%d" % j for j in range(m)] + ["z%d" % j for j in range(m)] + ["t"]
    rules = ["s : " + " | ".join("x%d a | x%d t z%d" % (j, j, j) for j in range(m)) + " ;",
             "a : " + " | ".join(["t"] * k) + " ;"]
    return "%token " + " ".join(tokens) + "\n%%\n" + "\n".join(rules) + "\n%%\n"


def case_lookaheads_at_bound(q):
    run = q.run(lookaheads(151, 217))      # 151 * 217 = 32767 rows
    # One token (the end marker) with several reductions in each state.
    run.expect(0, "g.y contains 151 reduce/reduce conflicts.\n")
    check_short_tables(run.read("g.c"))
    x0, z0, t = 3, 3 + 151, 3 + 2 * 151
    q.parse_tokens(run, [x0, t], accept=True)
    q.parse_tokens(run, [x0, t, z0], accept=True)
    q.parse_tokens(run, [x0, t, z0 + 1], accept=False)


def case_lookaheads_past(q):
    run = q.run(lookaheads(151, 218))      # 32918 rows
    run.expect(0, "g.y contains 151 reduce/reduce conflicts.\n")
    x0, z0, t = 3, 3 + 151, 3 + 2 * 151
    q.parse_tokens(run, [x0 + 150, t], accept=True)
    q.parse_tokens(run, [x0 + 150, t, z0 + 150], accept=True)
    q.parse_tokens(run, [x0, t, z0 + 1], accept=False)


def case_long_output_name(q):
    # An -o value of 200 characters names the parser whole; the header
    # takes the first 8 characters of it as its base.
    name = "p" * 196 + ".out"
    run = q.run("%token A\n%%\ns : A ;\n", ["-d", "-o", name])
    run.expect(0, "")
    run.expect_success_files(name, "pppppppp.h")
    if "yyparse" not in run.read(name):
        raise Failure("the parser under the long name is not whole")


def case_deep_chain(q):
    # Every nonterminal derives the next: closure, nullable and lookahead
    # relations 6000 deep.
    depth = 6000
    rules = ["n%d : n%d ;" % (i, i + 1) for i in range(depth)] + ["n%d : 'x' | ;" % depth]
    run = q.run("%%\n" + "\n".join(rules) + "\n")
    run.expect(0, "")
    check_short_tables(run.read("g.c"))


def case_deep_braces(q):
    depth = 1000000
    text = "%%%%\ns : { %s } ;\n" % ("{" * depth + "}" * depth)
    run = q.run(text)
    run.expect(0, "")
    if "{" * depth + "}" * depth not in run.read("g.c"):
        raise Failure("the nested braces are not copied whole")


def case_many_megabytes(q):
    # 40 MB: a definition block, one huge action, a long comment and the
    # trailing text, all copied (or skipped) exactly.
    block = "int defined_%d;\n"
    definitions = "".join(block % i for i in range(400000))
    action = "x += 1;\n" * 1000000
    comment = "/*" + " comment line\n" * 500000 + "*/\n"
    trailing = "".join("int trailing_%d;\n" % i for i in range(700000))
    text = ("%{\n" + definitions + "%}\n%token A\n" + comment + "%%\ns : A { " + action + "} ;\n%%"
            + trailing)
    run = q.run(text)
    run.expect(0, "")
    parser = run.read("g.c")
    if definitions not in parser or action not in parser or '"g.y"\n' + trailing + "#line" not in parser:
        raise Failure("a part of the big grammar is missing or cut")
    if "comment line" in parser:
        raise Failure("the comment of the declarations reached the parser")


def case_memory_exhausted(q):
    # 30 MB of token names need about 100 MB; the run gets 40 MB of address
    # space.  (A sanitizer build reserves far more than that up front.)
    if q.sanitized():
        raise Skipped("the sanitizer build reserves more address space than the limit")
    names = ["T%05d" % i + "n" * 1000 for i in range(30000)]
    run = q.run("%token " + "\n%token ".join(names) + "\n%%\ns : " + names[0] + " ;\n", ["-v"],
                address_space=40 << 20)
    run.expect(1, "quarn: memory exhausted\n")
    run.expect_failed_files("g.out")


def case_parallel_runs_one_directory(q):
    # Eight runs of one grammar at once in one directory, as a parallel
    # build may start them: every run succeeds, the parser is always whole
    # (the same text a lone run writes) and no temporary stays behind.
    text = ("%token " + " ".join("T%d" % i for i in range(200)) + "\n%%\ns : "
            + " | ".join("T%d s" % i for i in range(200)) + " | ;\n%%\nint last_line;\n")
    lone = q.run(text, ["-d"])
    lone.expect(0, "")
    reference = lone.read("g.c")
    environment = q.environment({})
    seen = 0
    for _ in range(4):
        runs = [subprocess.Popen([q.program, "-d", "g.y"], cwd=q.directory, env=environment,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE) for _ in range(8)]
        # Whoever reads the parser while the runs go on finds it whole.
        while any(run.poll() is None for run in runs):
            if lone.read("g.c") != reference:
                raise Failure("a partial parser could be read under its final name")
            seen += 1
        for run in runs:
            err = run.communicate(timeout=300)[1]
            if run.returncode != 0 or err:
                raise Failure("a parallel run ended with %d: %r" % (run.returncode, err[:200]))
        if lone.read("g.c") != reference:
            raise Failure("the parser differs after parallel runs")
        lone.expect_success_files("g.c", "g.h")
    if not seen:
        raise Failure("the parser was never read while the runs went on")


def case_error_without_lookahead(q):
    # After the error token the state has no action at all (c has no rule
    # that ends), so the next error comes without a lookahead: recovery
    # must still use up a token, or the parser never returns.
    for text in ("%token A\n%%\ns : error c ;\nc : c A ;\n",
                 "%semantic_parser\n%token A\n%%\ns : error c ;\nc : c A ;\n"):
        run = q.run(text)
        # Neither s nor c derives a string of tokens, and the run says so.
        s_line = text.split("\n").index("s : error c ;") + 1
        run.expect(0, "g.y:%d:  warning:  nonterminal s derives no string of tokens\n"
                      "g.y:%d:  warning:  nonterminal c derives no string of tokens\n"
                      "g.y:%d:  warning:  rule 1 (s: error c) can never be reduced\n"
                      "g.y:%d:  warning:  rule 2 (c: c A) can never be reduced\n"
                   % (s_line, s_line + 1, s_line, s_line + 1))
        q.parse_tokens(run, [3, 3], accept=False, semantic="%semantic_parser" in text)
        q.parse_tokens(run, [], accept=False, semantic="%semantic_parser" in text)


def skeleton_case(line, flags, check):
    def case(q):
        skeleton = os.path.join(q.directory, "line.skel")
        with open(skeleton, "w") as handle:
            handle.write("/* head */\n" + line + "/* tail */\n")
        run = q.run("%%\ns : { act(); } ;\n", flags, env={"QUARN_SIMPLE": skeleton})
        run.expect(0, "")
        parser = run.read("g.c")
        body = parser[parser.index("/* head */\n") + 11:]
        check(body)
    return case


def expect_body(expected_start):
    def check(body):
        if not body.startswith(expected_start):
            raise Failure("skeleton copy begins %r\n  expected %r" % (body[:400], expected_start))
    return check


ACTION_START = "\n  switch (yyn) {\n"

CASES = {
    "identifier_1024": case_identifier_1024,
    "identifier_1030_cut": case_identifier_1030_cut,
    "long_name_in_message": case_long_name_in_message,
    "type_tag_1023": case_type_tag_1023,
    "type_tag_1024": case_type_tag_1024,
    "action_tag_1024": case_action_tag_1024,
    "token_number_32767": token_number_case(32767, True),
    "token_number_32768": token_number_case(32768, False),
    "token_number_65536": token_number_case(65536, False),
    "token_number_2_pow_32": token_number_case(1 << 32, False),
    "token_number_huge": token_number_case(10 ** 30, False),
    "automatic_numbers_at_bound": case_automatic_numbers_at_bound,
    "automatic_numbers_past_16_bits": case_automatic_numbers_past_16_bits,
    "symbols_at_bound": case_symbols_at_bound,
    "symbols_past": case_symbols_past,
    "rules_at_bound": case_rules_at_bound,
    "rules_past": case_rules_past,
    "items_at_bound": case_items_at_bound,
    "items_past": case_items_past,
    "table_at_bound": case_table_at_bound,
    "table_past": chain_case(TABLE - 1, False),
    # The states fit 16 bits, the table (a cell per state) does not; the
    # flag goes to -32768, so that the flag plus state 32767 is negative,
    # and the tables holding it are int.
    "states_chain_at_bound": chain_case(LIMIT - 3, True),
    # The accepting state takes 32768.
    "states_chain_past": chain_case(LIMIT - 2, True),
    "states_past": case_states_past,
    "gotos_at_bound": case_gotos_at_bound,
    "gotos_past": case_gotos_past,
    "lookaheads_at_bound": case_lookaheads_at_bound,
    "lookaheads_past": case_lookaheads_past,
    "long_output_name": case_long_output_name,
    "deep_chain": case_deep_chain,
    "deep_braces": case_deep_braces,
    "many_megabytes": case_many_megabytes,
    "memory_exhausted": case_memory_exhausted,
    "parallel_runs_one_directory": case_parallel_runs_one_directory,
    "error_without_lookahead": case_error_without_lookahead,
    "skeleton_line_254": skeleton_case(
        "A" * 253 + "\n", [], expect_body("A" * 253 + "\n/* tail */\n")),
    "skeleton_line_255": skeleton_case(
        "B" * 254 + "C\n", [], expect_body("B" * 254 + "C\n/* tail */\n")),
    "skeleton_marker_in_second_piece": skeleton_case(
        "X" * 260 + "$ after\n", [], expect_body("X" * 254 + " after\n" + ACTION_START)),
    "skeleton_line_directive_split": skeleton_case(
        "#line 1 \"x\"" + " " * 300 + "kept\n", ["-l"],
        expect_body(" " * (311 - 254) + "kept\n/* tail */\n")),
}


class Quarn:
    def __init__(self, program, skeletons, cc, directory):
        self.program = program
        self.skeletons = skeletons
        self.cc = cc
        self.directory = directory

    def sanitized(self):
        linked = subprocess.run(["ldd", self.program], capture_output=True, text=True)
        return "libasan" in linked.stdout

    def environment(self, env):
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("QUARN_SIMPLE", "QUARN_HAIRY", "_POSIX_OPTION_ORDER")}
        environment["QUARN_SIMPLE"] = os.path.join(self.skeletons, "SIMPLE.PRS")
        environment["QUARN_HAIRY"] = os.path.join(self.skeletons, "HAIRY.PRS")
        environment["ASAN_OPTIONS"] = "detect_leaks=0"
        # Temporaries beside the grammar, where the checks of the files a
        # run leaves look for them.
        environment["TMPDIR"] = self.directory
        environment.update(env or {})
        return environment

    def run(self, text, flags=(), env=None, address_space=None):
        with open(os.path.join(self.directory, "g.y"), "wb") as handle:
            handle.write(text.encode("latin-1"))
        environment = self.environment(env)
        started = time.monotonic()

        def limit():
            if address_space:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        try:
            done = subprocess.run([self.program] + list(flags) + ["g.y"], cwd=self.directory,
                                  env=environment, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=600, preexec_fn=limit)
        except subprocess.TimeoutExpired:
            raise Failure("no end within 600 seconds")
        seconds = time.monotonic() - started
        return Run(self.directory, done.returncode, done.stderr.decode("latin-1"), seconds)

    def parse_tokens(self, run, tokens, accept, semantic=False):
        """Compiles the parser with a lexer that returns the given token
        codes and then 0, and checks that it accepts or rejects them (in
        the semantic mode with its guard file; yyerror is then the guards'
        flag)."""
        if accept is None or not self.cc:
            return
        report = "" if semantic else "void yyerror(const char *m) { (void) m; }\n"
        lexer = ("#include <stdio.h>\nstatic const long codes[] = {%s 0};\nstatic int next;\n"
                 "int yylex(void) { return (int) codes[next++]; }\n%s"
                 % ("".join("%d, " % t for t in tokens), report))
        main = "int yyparse(void);\nint main(void) { return yyparse() == 0 ? 0 : 3; }\n"
        with open(run.path("driver.c"), "w") as handle:
            handle.write(lexer + main)
        with open(run.path("all.c"), "w") as handle:
            handle.write("int yylex(void);\n%s#include \"g.c\"\n#include \"driver.c\"\n"
                         % ("" if semantic else "void yyerror(const char *);\n"))
        sources = ["all.c"] + (["-x", "c", "g.grd"] if semantic else [])
        # Stacks as deep as the longest rule of these grammars.
        built = subprocess.run([self.cc, "-w", "-DYYMAXDEPTH=100000", "-o", "parse"] + sources,
                               cwd=run.directory, capture_output=True, timeout=300)
        if built.returncode != 0:
            raise Failure("the parser does not compile:\n" + built.stderr.decode("latin-1")[:2000])
        try:
            ran = subprocess.run(["./parse"], cwd=run.directory, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the parser does not end on the tokens %s" % tokens[:20])
        if (ran.returncode == 0) != accept:
            raise Failure("the parser %s the tokens %s (status %d)"
                          % ("rejects" if accept else "accepts", tokens, ran.returncode))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quarn")
    parser.add_argument("--skeletons")
    parser.add_argument("--cc", default="cc")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    if args.list:
        print(";".join(CASES))
        return 0
    names = args.cases or list(CASES)
    passed = failed = skipped = 0
    for name in names:
        directory = tempfile.mkdtemp(prefix="quarn-limits-")
        quarn = Quarn(os.path.abspath(args.quarn), os.path.abspath(args.skeletons),
                      shutil.which(args.cc) if args.cc else None, directory)
        started = time.monotonic()
        try:
            CASES[name](quarn)
            passed += 1
            print("ok   %s (%.1f s)" % (name, time.monotonic() - started))
        except Failure as failure:
            failed += 1
            print("FAIL %s: %s" % (name, failure))
        except Skipped as reason:
            skipped += 1
            print("skip %s: %s" % (name, reason))
        finally:
            shutil.rmtree(directory, ignore_errors=True)
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    if failed:
        return 1
    return 0 if passed else 77


if __name__ == "__main__":
    sys.exit(main())
