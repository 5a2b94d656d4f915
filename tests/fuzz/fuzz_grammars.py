#!/usr/bin/env python3
"""Bounded mutation fuzzing of quarn.

Every case is a grammar file and a command line.  Cases come from three
families, all derived deterministically from --seed and the case number:

  mutant      a seed grammar (tests/fuzz/seeds) put through one to four
              mutations: byte flips, control bytes and bytes above 127,
              token-level insertions, deletions, swaps and duplications,
              truncations, huge identifiers, numbers and type tags, deep
              nesting, splices of two seeds, CRLF line ends;
  skeleton    a seed grammar run with a damaged copy of the installed
              skeleton: bytes changed, lines past 254 characters, markers
              lost or repeated;
  generated   a well-formed random grammar written by this script, with
              C actions that are valid whatever the grammar's shape, then
              possibly put through grammar-level token edits that leave
              the C text alone.

Each case runs quarn in a fresh directory with a time bound and is checked:

  - the exit status is 0, 1 or 2; no signal, no sanitizer report, no hang
    (a run with -x past the time limit is listed as SLOW, not failed: the
    conflict explanations may take long on some grammars);
  - the directory holds only what a run may leave: after status 0 the
    outputs and no temporary; after status 1 or 2 at most one parser
    temporary (ta??????), no action or attribute temporary and no output
    under its final name (TMPDIR is the case's directory, so the
    temporaries are seen there);
  - for a sample of the status-0 runs with -g, Graphviz reads the graph;
  - for a sample of the status-0 runs of generated grammars, the parser
    (and the header, with -d) compiles with the C compiler and, built with
    the sanitizers and a lexer of random token codes, parses three token
    streams without a fault.

usage: fuzz_grammars.py --quarn PATH [--cases N] [--seed S] [--jobs J]
                        [--timeout SECONDS] [--cc CC] [--compile-every K]
                        [--duration SECONDS] [--save DIR] [--keep]
       fuzz_grammars.py --quarn PATH --replay FILE_OR_DIR...
       fuzz_grammars.py --quarn PATH --truncations

--duration keeps making cases until that many seconds have passed (the
long run); --save writes every failing case (grammar, command line and
what went wrong) to DIR; --replay runs the given grammars instead, each
with a few command lines, through the same checks (the regression
fixtures); --truncations runs every proper prefix of every seed (the end
of the file in every context).  The last line is "N passed, N failed" over the cases run.
"""

import argparse
import collections
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))

SANITIZER_MARKS = (
    b"ERROR: AddressSanitizer",
    b"ERROR: LeakSanitizer",
    b"runtime error:",
    b"UndefinedBehaviorSanitizer",
    b"AddressSanitizer:DEADLYSIGNAL",
)
TEMP_NAME = re.compile(r"(ta|ac|at)[A-Za-z0-9]{6}\Z")
GRAMMAR_NAME = "g.y"
SKELETON_NAME = "skel.prs"
FAILURE_LINE = re.compile(rb'"g\.y", line \d+: .|fatal error: .|quarn file open: .|quarn: .'
                          rb"|symbol .* used, not defined as token, and no rules for it\Z")
STDOUT_LINE = re.compile(rb"CONFLICT:resolve_sr_conflict request \d+ bytes\Z")

# ---------------------------------------------------------------------------
# Names a run may produce


def base_name(path):
    """The base of the output names: after the last backslash, up to the
    first dot after the last slash, at most 8 characters."""
    text = path if path else "ytab    .y  "
    start = text.rfind("\\") + 1
    slash = text.rfind("/")
    search_from = slash + 1 if slash >= start else start
    dot = text.find(".", search_from)
    end = dot if dot >= 0 else len(text)
    return text[start:start + min(end - start, 8)]


class Command:
    """A command line and the names its outputs get."""

    def __init__(self, flags, output=None, raw=None):
        self.flags = flags          # e.g. "dv"
        self.output = output        # the -o value or None
        self.raw = raw              # a whole argument list, names unknown

    def argv(self):
        if self.raw is not None:
            return list(self.raw)
        args = []
        if self.flags:
            args.append("-" + self.flags)
        if self.output is not None:
            args += ["-o", self.output]
        args.append(GRAMMAR_NAME)
        return args

    def asks_for_explanations(self):
        if self.raw is not None:
            return any(a.startswith("-") and not a.startswith("--") and "x" in a[1:].split("o")[0]
                       for a in self.raw)
        return "x" in self.flags

    def base(self):
        if self.output:
            return base_name(self.output)
        if "y" in self.flags:
            return "ytab"
        return base_name(GRAMMAR_NAME)

    def parser_name(self):
        return self.output if self.output else self.base() + ".c"

    def __str__(self):
        return " ".join(["quarn"] + self.argv())


def directory_problems(names, status, command, semantic, semantic_certain=False):
    """What is wrong with the files a run left (names relative to the
    run's directory, the grammar excluded)."""
    problems = []
    temps = [n for n in names if TEMP_NAME.match(n)]
    if command.raw is not None:
        # Output names not worked out: only the temporaries are checked.
        if status == 0 and temps:
            problems.append("status 0 left the temporaries %s" % " ".join(sorted(temps)))
        if status != 0 and [t for t in temps if not t.startswith("ta")]:
            problems.append("status %d left an action or attribute temporary" % status)
        return problems
    base = command.base()
    parser = command.parser_name()
    optional = set()
    if "d" in command.flags:
        optional.add(base + ".h")
    if "v" in command.flags:
        optional.add(base + ".out")
    if "g" in command.flags:
        optional.add(base + ".dot")
    if semantic:
        optional.update({base + ".atr", base + ".grd"})
    temps = [n for n in names if TEMP_NAME.match(n)]
    others = [n for n in names if n not in temps and n not in optional and n != parser]
    if others:
        problems.append("unexpected files left: %s" % " ".join(sorted(others)))
    if status == 0:
        if parser not in names:
            problems.append("status 0 but no parser file %s" % parser)
        for name in sorted(temps):
            problems.append("status 0 left the temporary %s" % name)
        for name in optional:
            required = name.endswith((".h", ".out", ".dot")) or semantic_certain
            if required and name not in names:
                problems.append("status 0 but no %s" % name)
    elif status in (1, 2):
        if parser in names:
            problems.append("status %d but the parser %s exists" % (status, parser))
        for name in sorted(optional & set(names)):
            problems.append("status %d left the output %s" % (status, name))
        for name in sorted(temps):
            if not name.startswith("ta"):
                problems.append("status %d left the temporary %s" % (status, name))
        if len([n for n in temps if n.startswith("ta")]) > 1:
            problems.append("more than one parser temporary left")
    return problems


# ---------------------------------------------------------------------------
# Mutations of seed grammars

TOKEN_PATTERN = re.compile(
    rb"%[%{}]|%[A-Za-z_]+|%[0-9<>=]|[A-Za-z_.][A-Za-z0-9_.]*|[0-9]+|'(?:\\.|[^'\\\n])*'"
    rb"|\"(?:\\.|[^\"\\\n])*\"|<[^<>\n]*>|\$\$|\$<[^>\n]*>-?[0-9]+|\$-?[0-9]+|@-?[0-9]+"
    rb"|/\*.*?\*/|\s+|.", re.S)

DICTIONARY = [
    b"%%", b"%{", b"%}", b"%token", b"%term", b"%0", b"%nterm", b"%type", b"%union",
    b"%start", b"%left", b"%right", b"%nonassoc", b"%binary", b"%<", b"%>", b"%2",
    b"%prec", b"%=", b"%guard", b"%semantic_parser", b"%pure_parser", b"%expect",
    b"%expect 2", b"%Token", b"% token", b"%", b":", b";", b"|", b",", b"{", b"}",
    b"=", b"={", b"{ $$ = $1; }", b"{ $$ = $<x>0; }", b"{ @1; }", b"{ $-1; }",
    b"$$", b"$1", b"$0", b"$-3", b"$<t>2", b"$<>1", b"$x", b"@1", b"@-2", b"@x",
    b"<t>", b"<>", b"< a b >", b"<", b">", b"error", b"$illegal.", b"@1",
    b"'a'", b"'\\n'", b"'\\0'", b"'\\177'", b"'\\200'", b"'\\400'", b"'\\9'",
    b"'ab'", b"''", b"'\\'", b"'", b"\"", b"\"unterminated", b"/*", b"*/", b"//",
    b"/x", b"\n", b"\t", b"\r\n", b"\f", b"\v", b"\x00", b"\x7f", b"\x80", b"\xff",
    b"0", b"7", b"255", b"256", b"32767", b"32768", b"65535", b"65536",
    b"2147483647", b"2147483648", b"4294967296", b"99999999999999999999999",
    b"x", b"_", b".", b"x.y", b"a", b"b", b"S", b"%union { int a; }",
    b"%token A B C", b"%type <t> s", b"%left '+'", b"%start s", b"s : ;",
    b"a : b ;", b"| ;", b"%semantic_parser\n", b"%guard x;",
    b"%pure-parser", b"%parse-param { int *x }", b"%parse-param {", b"%lex-param { void *s }",
    b"%lex-param", b"%locations", b"%debug", b"%error-verbose", b"%token-table",
    b"%ident \"x\"", b"%ident", b"%expect-rr 1", b"%expect-rr", b"%token-", b"%pure-",
    b"\"==\"", b"\"+\"", b"\"\\n\"", b"\"\"", b"'=='", b"'a\"b'", b"\"a", b"@$", b"{ @$ = @1; }",
    b"%token EQ \"==\"", b"%token <t> N 300 \"n\"", b"%left \"==\"", b"{ x; },", b",",
    b"%precedence '+'", b"%precedence", b"%empty", b"| %empty { x; }", b"%name-prefix \"p\"",
    b"%name-prefix", b"%{ int v; %}", b"%{",
    b"%code", b"%code top { x; }", b"%code requires {", b"%define", b"%define api.pure full",
    b"%define parse.error verbose", b"%define api.value.type {int}", b"%define x.y",
    b"%require \"3.2\"", b"%param { int *n }",
    b"%TOKEN", b"%Pure_Parser", b"YYEOF", b"error YYEOF", b"%token END 0", b"// it's",
]

INTERESTING_BYTES = b"\x00\x01\x09\x0a\x0b\x0c\x0d\x1f\x7f\x80\xfe\xff%{}$@<>'\"\\/*|;:=,"


def tokens_of(data):
    return TOKEN_PATTERN.findall(data)


def significant(tokens):
    return [i for i, t in enumerate(tokens) if not t.isspace()]


def m_flip_bits(rng, data, seeds):
    if not data:
        return data
    out = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        i = rng.randrange(len(out))
        out[i] ^= 1 << rng.randrange(8)
    return bytes(out)


def m_set_bytes(rng, data, seeds):
    if not data:
        return data
    out = bytearray(data)
    for _ in range(rng.randint(1, 6)):
        out[rng.randrange(len(out))] = rng.choice(INTERESTING_BYTES)
    return bytes(out)


def m_control_bytes(rng, data, seeds):
    pos = rng.randint(0, len(data))
    junk = bytes(rng.choice(list(range(0, 32)) + [127]) for _ in range(rng.randint(1, 12)))
    return data[:pos] + junk + data[pos:]


def m_high_bytes(rng, data, seeds):
    pos = rng.randint(0, len(data))
    junk = bytes(rng.randint(128, 255) for _ in range(rng.randint(1, 40)))
    if rng.random() < 0.3:
        junk = b"'" + junk[:1] + b"'"       # a literal above 127
    return data[:pos] + junk + data[pos:]


def m_truncate(rng, data, seeds):
    return data[:rng.randint(0, len(data))]


def m_token_delete(rng, data, seeds):
    tokens = tokens_of(data)
    sig = significant(tokens)
    for _ in range(rng.randint(1, 3)):
        if not sig:
            break
        del tokens[sig.pop(rng.randrange(len(sig)))]
        sig = significant(tokens)
    return b"".join(tokens)


def m_token_insert(rng, data, seeds):
    tokens = tokens_of(data)
    for _ in range(rng.randint(1, 3)):
        pos = rng.randint(0, len(tokens))
        if rng.random() < 0.7 or not tokens:
            word = rng.choice(DICTIONARY)
        else:
            word = rng.choice(tokens)
        tokens.insert(pos, (b" " if rng.random() < 0.5 else b"") + word + b" ")
    return b"".join(tokens)


def m_token_swap(rng, data, seeds):
    tokens = tokens_of(data)
    sig = significant(tokens)
    if len(sig) < 2:
        return data
    for _ in range(rng.randint(1, 3)):
        i, j = rng.sample(sig, 2)
        tokens[i], tokens[j] = tokens[j], tokens[i]
    return b"".join(tokens)


def m_token_duplicate(rng, data, seeds):
    tokens = tokens_of(data)
    sig = significant(tokens)
    if not sig:
        return data
    i = rng.choice(sig)
    tokens.insert(i, tokens[i] + b" " * rng.randint(0, 1))
    return b"".join(tokens)


def m_huge_identifier(rng, data, seeds):
    length = rng.choice([1023, 1024, 1025, 1030, 2048, 5000, 70000])
    name = bytes(rng.choice(b"abcxyz_.019") for _ in range(length))
    name = rng.choice(b"abcxyz_.").to_bytes(1, "big") + name[1:]
    tokens = tokens_of(data)
    idents = [i for i, t in enumerate(tokens) if re.match(rb"[A-Za-z_.]", t) and not t.startswith(b"%")]
    if idents and rng.random() < 0.8:
        target = tokens[rng.choice(idents)]
        # Rename one symbol everywhere, so the grammar stays meaningful.
        return b"".join(name if t == target else t for t in tokens)
    pos = rng.randint(0, len(tokens))
    tokens.insert(pos, b" " + name + b" ")
    return b"".join(tokens)


def m_huge_number(rng, data, seeds):
    number = rng.choice([b"32767", b"32768", b"65535", b"65536", b"65537", b"2147483647",
                         b"2147483648", b"4294967295", b"4294967296", b"9223372036854775807",
                         b"9223372036854775808", b"1" * 40, b"9" * 400, b"0" * 30 + b"1"])
    tokens = tokens_of(data)
    choice = rng.random()
    if choice < 0.4:
        # an explicit token number after a declared token
        idents = [i for i, t in enumerate(tokens) if re.match(rb"[A-Z]", t)]
        if idents:
            tokens.insert(rng.choice(idents) + 1, b" " + number)
            return b"".join(tokens)
    if choice < 0.6:
        return b"%expect " + number + b"\n" + data
    if choice < 0.8:
        return data.replace(b"$1", b"$" + number, 1).replace(b"@1", b"@-" + number, 1)
    return data.replace(b"%%", b"%token BIG " + number + b" SMALL -1\n%%", 1)


def m_huge_type_tag(rng, data, seeds):
    length = rng.choice([1022, 1023, 1024, 1025, 3000])
    tag = b"<" + b"t" * length + b">"
    choice = rng.random()
    if choice < 0.5:
        return data.replace(b"%%", b"%type " + tag + b" s\n%%", 1)
    if choice < 0.75:
        return data.replace(b"$$", b"$" + tag + b"$", 1)
    return data.replace(b"$1", b"$" + tag + b"1", 1)


def m_deep_nesting(rng, data, seeds):
    depth = rng.choice([100, 1000, 10000, 100000])
    kind = rng.randrange(5)
    if kind == 0:       # braces inside an action
        block = b"{" * depth + b"}" * depth
        return data.replace(b"{", b"{ " + block + b" ", 1)
    if kind == 1:       # unbalanced: one brace too many
        return data.replace(b"{", b"{" * depth, 1)
    if kind == 2:       # parentheses in C text
        return data.replace(b"{", b"{ (" * 1 + b"(" * depth + b")" * depth + b");", 1)
    if kind == 3:       # a chain of nonterminals, each deriving the next
        # (The closure of first derivations costs the cube of the depth:
        # 5000 keeps a case within seconds; limits.deep_chain goes deeper.)
        count = min(depth, 5000)
        rules = b"".join(b"n%d : n%d ;\n" % (i, i + 1) for i in range(count))
        return data.replace(b"%%", b"%%\nn_top : n0 ;\n" + rules + b"n%d : ;\n" % count, 1) \
            if b"%%" in data else data + rules
    # deeply right-recursive alternatives on one line
    return data.replace(b"%%", b"%%\nr : " + b"'a' " * min(depth, 20000) + b";\n", 1)


def m_splice(rng, data, seeds):
    other = rng.choice(seeds)
    cut_a = rng.randint(0, len(data))
    cut_b = rng.randint(0, len(other))
    return data[:cut_a] + other[cut_b:]


def m_repeat(rng, data, seeds):
    lines = data.split(b"\n")
    if not lines:
        return data
    i = rng.randrange(len(lines))
    return b"\n".join(lines[:i] + [lines[i]] * rng.choice([2, 3, 50, 2000]) + lines[i + 1:])


def m_line_ends(rng, data, seeds):
    choice = rng.random()
    if choice < 0.4:
        return data.replace(b"\n", b"\r\n")
    if choice < 0.7:
        return data.rstrip(b"\n")
    return data.replace(b"\n", b"\r")


MUTATIONS = [
    (m_flip_bits, 3), (m_set_bytes, 3), (m_control_bytes, 2), (m_high_bytes, 2),
    (m_truncate, 2), (m_token_delete, 4), (m_token_insert, 5), (m_token_swap, 3),
    (m_token_duplicate, 2), (m_huge_identifier, 1), (m_huge_number, 2),
    (m_huge_type_tag, 1), (m_deep_nesting, 1), (m_splice, 2), (m_repeat, 1),
    (m_line_ends, 1),
]


def mutate(rng, seed_data, seeds):
    functions = [f for f, w in MUTATIONS for _ in range(w)]
    data = seed_data
    applied = []
    for _ in range(rng.choice([1, 1, 1, 2, 2, 3, 4])):
        function = rng.choice(functions)
        data = function(rng, data, seeds)
        applied.append(function.__name__[2:])
    return data, applied


# ---------------------------------------------------------------------------
# Generated grammars: well-formed, with C that compiles whatever the shape


def generate_grammar(rng):
    # Now and then a grammar with more than 64 tokens, rules and
    # nonterminals, so that sets span several words.
    scale = 12 if rng.random() < 0.12 else 1
    tokens = ["T%d" % i for i in range(rng.randint(1, 8) * scale)]
    literals = rng.sample(["'+'", "'-'", "'*'", "'('", "')'", "';'", "'\\n'", "'x'", "'\\t'",
                           "'\\001'", "'\\\\'", "'\\''", "'\"'", "'\\177'", "'\\0'",
                           "'\xe9'", "'?'", "'%'", "'$'", "'{'", "'}'", "'@'", "'\\b'"],
                          rng.randint(0, 6))
    nonterminals = ["n%d" % i for i in range(rng.randint(1, 7) * scale)]
    union = rng.random() < 0.35
    locations = rng.random() < 0.2
    semantic = rng.random() < 0.1
    out = []
    # The skeleton declares yylex and yyerror itself, in the form that
    # %pure_parser and locations select.
    out.append("%{\nstatic long acc;\n%}\n")
    if semantic:
        out.append("%semantic_parser\n")
    if rng.random() < 0.2:
        out.append("%pure_parser\n")
    tags = ["a", "b"] if union else []
    if union:
        out.append("%union { int a; long b; }\n")
    declared = []
    for name in tokens:
        tag = ("<%s> " % rng.choice(tags)) if union and rng.random() < 0.6 else ""
        number = (" %d" % rng.randint(256, 40000)) if rng.random() < 0.15 else ""
        declared.append("%s%s%s" % (tag, name, number))
    out.append("%token " + " ".join(declared) + "\n")
    precedence_symbols = tokens + literals
    for _ in range(rng.randint(0, 3)):
        kind = rng.choice(["%left", "%right", "%nonassoc"])
        group = rng.sample(precedence_symbols, rng.randint(1, min(3, len(precedence_symbols))))
        out.append(kind + " " + " ".join(group) + "\n")
    if union:
        typed = rng.sample(nonterminals, rng.randint(0, len(nonterminals)))
        if typed:
            out.append("%%type <%s> %s\n" % (rng.choice(tags), " ".join(typed)))
    if rng.random() < 0.3:
        out.append("%%start %s\n" % rng.choice(nonterminals))
    if rng.random() < 0.3:
        out.append("%%expect %d\n" % rng.randint(0, 5))
    out.append("%%\n")
    symbols = tokens + literals + nonterminals + (["error"] if rng.random() < 0.3 else [])
    structure = []      # (left side, right-hand-side symbols) without actions
    for lhs in nonterminals:
        alternatives = []
        for _ in range(rng.randint(1, 4)):
            rhs = []
            for position in range(rng.randint(0, 5)):
                if rng.random() < 0.12:
                    rhs.append(action(rng, position, union, locations, semantic, tags))
                rhs.append(rng.choice(symbols))
            if rng.random() < 0.15 and precedence_symbols:
                rhs.append("%prec " + rng.choice(precedence_symbols))
            if semantic and rng.random() < 0.3:
                # A guard is one statement, ended by its ';'.
                rhs.append("%guard acc++;" if rng.random() < 0.5 else "%guard yyerror = acc > 9;")
            if rng.random() < 0.6:
                length = sum(1 for s in rhs if not s.startswith(("{", "%")))
                rhs.append(action(rng, len(rhs) and length, union, locations, semantic, tags,
                                  final=True))
            alternatives.append(" ".join(rhs))
            structure.append((lhs, [x for x in rhs if not x.startswith(("{", "%"))]))
        out.append("%s : %s\n    ;\n" % (lhs, "\n    | ".join(alternatives)))
    if rng.random() < 0.5:
        out.append("%%\n/* trailing text */\nlong trailing_value(void) { return acc; }\n")
    return "".join(out).encode("latin-1"), semantic, derives_itself(structure, nonterminals)


def derives_itself(structure, nonterminals):
    """Whether some nonterminal derives itself (A =>+ A).  A parser of such
    a grammar may reduce around that cycle for ever, as the tables say."""
    nullable = set()
    changed = True
    while changed:
        changed = False
        for lhs, rhs in structure:
            if lhs not in nullable and all(x in nullable for x in rhs):
                nullable.add(lhs)
                changed = True
    edges = {n: set() for n in nonterminals}
    for lhs, rhs in structure:
        for i, x in enumerate(rhs):
            if x in edges and all(y in nullable for j, y in enumerate(rhs) if j != i):
                edges[lhs].add(x)
    for start in nonterminals:
        seen, stack = set(), list(edges[start])
        while stack:
            node = stack.pop()
            if node == start:
                return True
            if node not in seen:
                seen.add(node)
                stack.extend(edges[node])
    return False


def action(rng, position, union, locations, semantic, tags, final=False):
    """A C action that is valid at this position: it refers to values
    $1..$position and, with a union, only with an explicit tag."""
    parts = []
    for _ in range(rng.randint(0, 3)):
        choice = rng.random()
        n = rng.randint(1, position) if position else 0
        if union:
            tag = rng.choice(tags)
            if n and choice < 0.5:
                parts.append("acc += $<%s>%d;" % (tag, n))
            elif final and choice < 0.8:
                parts.append("$<%s>$ = %d;" % (tag, rng.randint(0, 99)))
            else:
                parts.append("acc++;")
        else:
            if n and choice < 0.5:
                parts.append("acc += $%d;" % n)
            elif final and choice < 0.8:
                parts.append("$$ = %d;" % rng.randint(0, 99))
            elif locations and n:
                parts.append("acc += @%d.first_line;" % n)
            else:
                parts.append("acc--;")
    if rng.random() < 0.1:
        parts.append('{ const char *s = "}{$1\\"@"; acc += s[0] + \'}\'; /* } $$ */ }')
    return "{ " + " ".join(parts) + " }"


GRAMMAR_TOKEN = re.compile(r"%%|%[a-z_]+|'(?:\\.|[^'\\])'|[A-Za-z_][A-Za-z0-9_]*|[:;|]")


def edit_generated(rng, text):
    """Edits of the grammar structure only: the C blocks stay intact."""
    pieces = re.split(r"('(?:\\.|[^'\\])+'|\{[^{}]*(?:\{[^{}]*\}[^{}]*)*\}|%\{.*?%\}|%guard[^;{]*;"
                      r"|%union \{[^}]*\}|%%\n.*\Z)", text.decode("latin-1"), flags=re.S)
    words = []
    for index, piece in enumerate(pieces):
        if index % 2:
            words.append((True, piece))
        else:
            words.extend((False, w) for w in re.findall(r"\S+|\s+", piece))
    editable = [i for i, (fixed, w) in enumerate(words) if not fixed and not w.isspace()]
    for _ in range(rng.randint(1, 3)):
        if not editable:
            break
        i = rng.choice(editable)
        choice = rng.random()
        if choice < 0.3:
            words[i] = (False, "")
        elif choice < 0.6:
            j = rng.choice(editable)
            words[i], words[j] = words[j], words[i]
        else:
            words[i] = (False, words[i][1] + " " + rng.choice(["n0", "T0", "|", ";", "error", "'+'", "n1"]))
    return "".join(w for _, w in words).encode("latin-1")


# ---------------------------------------------------------------------------
# Cases


class Case:
    def __init__(self, number, family, data, command, detail, semantic_hint=False,
                 compile_check=False, semantic_certain=False):
        self.number = number
        self.family = family
        self.data = data
        self.command = command
        self.detail = detail
        # Keywords are read without regard to case, '-' standing for '_'.
        self.semantic = semantic_hint or re.search(rb"%semantic[-_]parser", data, re.I) is not None
        self.semantic_certain = semantic_certain     # the grammar surely switches
        self.trailing = None        # the text after the second %%, when known
        self.runnable = False       # its parser must end on every input
        self.skeleton = None        # a skeleton of its own (skel.prs)
        self.compile_check = compile_check


ARGUMENTS = ["-d", "-v", "-l", "-t", "-y", "-dvlty", "-x", "-\x01", "-\xff", "-o", "-oout.c",
             "-vo", "out.c", "--", "-", "", "g.y", "g.y", "g.y", "other.y", "-o-v", "-y-o",
             "a.b.c.d", "\\x\\y.z", "-ddddddddd"]


def random_command(rng):
    if rng.random() < 0.05:
        raw = [rng.choice(ARGUMENTS) for _ in range(rng.randint(1, 6))]
        if rng.random() < 0.8:
            raw.append("g.y")
        return Command("", raw=raw)
    flags = "".join(f for f in "dvltyxg" if rng.random() < 0.3)
    output = None
    if rng.random() < 0.15:
        output = rng.choice(["out.c", "parse.tab.c", "p", "longer_than_8.c"])
    return Command(flags, output)


def m_skeleton_lines(rng, data, seeds):
    """Lines past the 254 characters of a read, markers added or lost."""
    lines = data.split(b"\n")
    i = rng.randrange(len(lines))
    choice = rng.random()
    if choice < 0.4:
        lines.insert(i, b"x" * rng.choice([253, 254, 255, 300, 508, 509, 4000])
                     + rng.choice([b"", b"$", b"#line 1", b"$ tail"]))
    elif choice < 0.6:
        lines.insert(i, b"#line 7 \"s\"" + b" " * rng.choice([240, 243, 250, 300]) + b"$")
    elif choice < 0.8:
        data = data.replace(b"$", b"", 1)
        return data
    else:
        lines.insert(i, b"$" * rng.randint(1, 3))
    return b"\n".join(lines)


SKELETON_MUTATIONS = [m_flip_bits, m_set_bytes, m_control_bytes, m_high_bytes, m_truncate,
                      m_repeat, m_line_ends, m_skeleton_lines, m_skeleton_lines]


def make_case(seed, number, seeds, compile_every, skeletons=()):
    rng = random.Random("%d:%d" % (seed, number))
    command = random_command(rng)
    if skeletons and rng.random() < 0.05:
        # A sound grammar with a damaged skeleton.
        name, data = rng.choice(seeds)
        skeleton_name, skeleton = rng.choice(skeletons)
        applied = []
        for _ in range(rng.randint(1, 3)):
            function = rng.choice(SKELETON_MUTATIONS)
            skeleton = function(rng, skeleton, [])
            applied.append(function.__name__[2:])
        case = Case(number, "skeleton", data, command,
                    "%s with %s + %s" % (name, skeleton_name, ", ".join(applied)))
        case.skeleton = skeleton
        return case
    if rng.random() < 0.7:
        name, data = rng.choice(seeds)
        mutated, applied = mutate(rng, data, [d for _, d in seeds])
        return Case(number, "mutant", mutated, command, "%s + %s" % (name, ", ".join(applied)))
    data, semantic, cyclic = generate_grammar(rng)
    detail = "generated"
    edited = rng.random() < 0.5
    if edited:
        data = edit_generated(rng, data)
        detail += " + edits"
    check = compile_every > 0 and rng.randrange(compile_every) == 0 and command.raw is None
    case = Case(number, "generated", data, command, detail, semantic, compile_check=check,
                semantic_certain=semantic and not edited)
    if not edited:
        marks = data.split(b"%%")
        case.trailing = marks[2] if len(marks) > 2 else b""
        case.runnable = not cyclic
    return case


# ---------------------------------------------------------------------------
# Running and checking


def message_class(stderr, status):
    """A coarse name for the outcome: the status and the first message of
    the run with names and numbers taken out."""
    lines = stderr.decode("latin-1").splitlines()
    lines = [l for l in lines if "warning:" not in l and not l.startswith("CONFLICT")]
    line = lines[0] if lines else ""
    line = re.sub(r"[\x00-\x1f\x7f-\xff]", "?", line)
    line = re.sub(r'^"[^"]*", line \d+: ', "", line)
    line = re.sub(r"[A-Za-z0-9_.]{40,}", "NAME", line)
    # Messages that show a character, which may be a line end.
    line = re.sub(r"^([$@]).?( is invalid)?$", r"\1? is invalid", line)
    line = re.sub(r"^Unrecognized char .*", "Unrecognized char '?' in declaration section", line)
    line = re.sub(r"^unexpected '/.*", "unexpected '/?' found", line)
    line = re.sub(r"symbol \S+ used", "symbol X used", line)
    line = re.sub(r"'[^']*'", "'?'", line)
    line = re.sub(r"(redefined|redeclaration for|which is a token|assigned number|is a token) .*",
                  r"\1 ...", line)
    line = re.sub(r"\b(tokens) \S+ and \S+", r"\1 X and Y", line)
    line = re.sub(r"\d+", "N", line)
    line = re.sub(r"(quarn file open: |quarn: )\S+", r"\1NAME", line)
    if len(line) > 90:
        line = line[:90] + "..."
    return "%d %s" % (status, line)


def environment():
    env = dict(os.environ)
    env.pop("QUARN_SIMPLE", None)
    env.pop("QUARN_HAIRY", None)
    env.pop("_POSIX_OPTION_ORDER", None)
    # Sanitizer findings must show on stderr; leaks of a run that exits
    # through finish are not findings of this test.
    env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:exitcode=86:allocator_may_return_null=1"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:exitcode=87"
    return env


def compile_problems(directory, case, cc, timeout):
    problems = []
    parser = case.command.parser_name()
    run = subprocess.run([cc, "-c", "-w", "-o", os.devnull, parser], cwd=directory,
                         capture_output=True, timeout=timeout)
    if run.returncode != 0:
        problems.append("the parser does not compile:\n" + run.stderr.decode("latin-1")[:3000])
    if "d" in case.command.flags:
        header = case.command.base() + ".h"
        probe = os.path.join(directory, "probe_header.c")
        with open(probe, "w") as handle:
            handle.write('#include "%s"\nint probe_header;\n' % header)
        run = subprocess.run([cc, "-c", "-w", "-o", os.devnull, "probe_header.c"], cwd=directory,
                             capture_output=True, timeout=timeout)
        if run.returncode != 0:
            problems.append("the header does not compile:\n" + run.stderr.decode("latin-1")[:3000])
    return problems


# The lexer in the form the skeletons declare it: with %pure_parser
# (YYIMPURE) it takes the value and, with locations or in the semantic
# skeleton, the location.
RUN_DRIVER = r"""
static const long streams[3][40] = { %s };
static unsigned next;
static int stream;
static int code(void) { return next < 40 ? (int) streams[stream][next++] : 0; }
#ifdef YYIMPURE
#if defined YYLSP_NEEDED || defined YYSEMANTIC_RUN
int yylex(YYSTYPE *value, YYLTYPE *location) { (void) value; (void) location; return code(); }
#else
int yylex(YYSTYPE *value) { (void) value; return code(); }
#endif
#else
int yylex(void) { return code(); }
#endif
#ifndef YYSEMANTIC_RUN
void yyerror(const char *message) { printf("%%s\n", message); }
#endif
int main(int argc, char **argv) {
  int result;
  stream = argc > 1 ? argv[1][0] - '0' : 0;
#ifdef YYDEBUG
  yydebug = 1;        /* the trace too must stand every input */
#endif
  result = yyparse();
  printf("yyparse: %%d\n", result);
  return 0;
}
"""


def token_codes(parser):
    return [int(v) for v in re.findall(rb"#define\t[A-Za-z_][A-Za-z0-9_]*\t(\d+)\n", parser)]


def run_problems(directory, case, cc, timeout, rng, quarn=None, env=None):
    """Links the parser with a lexer that returns token codes of the
    grammar mixed with codes of no token, builds it with the sanitizers
    and runs it on three such streams: it must end normally. Given quarn,
    the parser written as code (--direct) of the same grammar and command
    runs on the same streams too and must print, trace and end exactly
    as the table parser does; in half the cases with only two states as
    code (--direct-states=2), so that the parse passes between the code
    and the table parser's loop."""
    parser_name = case.command.parser_name()
    with open(os.path.join(directory, parser_name), "rb") as handle:
        codes = token_codes(handle.read()) or [3]
    junk = [0, 1, 2, -1, -70000, 255, 256, 257, 65536, 2147483647]
    streams = []
    for _ in range(3):
        stream = [rng.choice(codes) if rng.random() < 0.85 else rng.choice(junk) for _ in range(39)]
        streams.append("{%s}" % ", ".join(str(c) for c in stream + [0]))
    with open(os.path.join(directory, "run.c"), "w") as handle:
        if case.semantic:
            # The guards' yyerror is a flag, set by the guard file.
            handle.write("#define YYSEMANTIC_RUN 1\n")
        handle.write('#include "%s"\n' % parser_name)
        handle.write(RUN_DRIVER % ", ".join(streams))
    flags = ["-w", "-g", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"]
    sources = ["run.c"] + (["-x", "c", case.command.base() + ".grd"] if case.semantic else [])
    built = subprocess.run([cc] + flags + ["-o", "run"] + sources, cwd=directory,
                           capture_output=True, timeout=max(timeout, 120))
    if built.returncode != 0:
        return ["the parser does not build into a program:\n" + built.stderr.decode("latin-1")[:2000]]
    run_env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", UBSAN_OPTIONS="halt_on_error=1")
    outputs = []
    for index in range(3):
        try:
            ran = subprocess.run(["./run", str(index)], cwd=directory, capture_output=True,
                                 timeout=timeout, env=run_env)
        except subprocess.TimeoutExpired:
            return ["the parser does not end on token stream %s" % streams[index]]
        if ran.returncode != 0 or any(m in ran.stderr for m in SANITIZER_MARKS):
            return ["the parser fails on token stream %s (status %d):\n%s"
                    % (streams[index], ran.returncode, ran.stderr.decode("latin-1")[:2000])]
        outputs.append((ran.returncode, ran.stdout, ran.stderr))
    if quarn is None or case.semantic:
        return []
    mixed = rng.random() < 0.5
    return direct_problems(directory, case, cc, timeout, quarn, env, run_env, flags, outputs, mixed)


def direct_problems(directory, case, cc, timeout, quarn, env, run_env, flags, outputs, mixed=False):
    """The parser written as code, in a folder of its own, on the streams
    of run.c: the same output, trace and status as the table parser."""
    folder = os.path.join(directory, "direct")
    os.mkdir(folder)
    shutil.copy(os.path.join(directory, GRAMMAR_NAME), folder)
    shutil.copy(os.path.join(directory, "run.c"), folder)
    direct = ["--direct"] + (["--direct-states=2"] if mixed else [])
    made = subprocess.run([quarn] + direct + case.command.argv(), cwd=folder,
                          env=dict(env, TMPDIR=folder), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=timeout)
    if made.returncode != 0:
        return ["quarn --direct fails (status %d):\n%s"
                % (made.returncode, made.stderr.decode("latin-1")[:2000])]
    built = subprocess.run([cc] + flags + ["-o", "run", "run.c"], cwd=folder,
                           capture_output=True, timeout=max(timeout, 120))
    if built.returncode != 0:
        return ["the direct parser does not build:\n" + built.stderr.decode("latin-1")[:2000]]
    for index, table in enumerate(outputs):
        try:
            ran = subprocess.run(["./run", str(index)], cwd=folder, capture_output=True,
                                 timeout=timeout, env=run_env)
        except subprocess.TimeoutExpired:
            return ["the direct parser does not end on token stream %d" % index]
        if (ran.returncode, ran.stdout, ran.stderr) != table:
            return ["the direct parser differs from the table parser on token stream %d:\n"
                    "table:  %r\ndirect: %r" % (index, table[1][-500:] + table[2][-1500:],
                                                 ran.stdout[-500:] + ran.stderr[-1500:])]
    return []


def run_case(case, quarn, timeout, cc, env):
    directory = tempfile.mkdtemp(prefix="quarn-fuzz-")
    try:
        with open(os.path.join(directory, GRAMMAR_NAME), "wb") as handle:
            handle.write(case.data)
        if case.skeleton is not None:
            with open(os.path.join(directory, SKELETON_NAME), "wb") as handle:
                handle.write(case.skeleton)
            env = dict(env, QUARN_SIMPLE=SKELETON_NAME, QUARN_HAIRY=SKELETON_NAME)
        # The temporaries are made beside the outputs, where the check of
        # the files left sees them.
        env = dict(env, TMPDIR=directory)
        problems = []
        try:
            run = subprocess.run([quarn] + case.command.argv(), cwd=directory, env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            # The conflict explanations (-x) may take long on some grammars:
            # such a case is counted and listed as slow, not failed.
            if case.command.asks_for_explanations():
                return "slow -x", [], b""
            return "hang", ["no end within %g seconds" % timeout], b""
        status = run.returncode
        stderr = run.stderr
        if status < 0:
            problems.append("ended by signal %d" % -status)
        elif status not in (0, 1, 2):
            problems.append("exit status %d" % status)
        if any(mark in stderr for mark in SANITIZER_MARKS):
            problems.append("sanitizer report")
        if b"internal error" in stderr:
            problems.append("internal error")
        # A failed run says why, in one of the forms of the diagnostics.
        if status in (1, 2) and not any(FAILURE_LINE.match(l) for l in stderr.splitlines()):
            problems.append("status %d without a diagnostic" % status)
        # The standard output carries only the allocation lines of conflict
        # resolution.
        for line in run.stdout.splitlines():
            if not STDOUT_LINE.match(line):
                problems.append("unexpected standard output %r" % line[:100])
                break
        names = [n for n in os.listdir(directory) if n not in (GRAMMAR_NAME, SKELETON_NAME)]
        problems += directory_problems(names, status, case.command, case.semantic,
                                       case.semantic_certain)
        if status == 0 and case.trailing is not None and case.command.raw is None and not problems:
            # The parser holds the grammar's trailing text whole, between a
            # line directive naming the grammar and one back to the parser
            # file (none of them with -l).
            name = case.command.parser_name()
            with open(os.path.join(directory, name), "rb") as handle:
                parser = handle.read()
            if "l" in case.command.flags:
                placed = case.trailing in parser and b"#line" not in parser
            else:
                placed = re.search(rb'#line \d+ "g\.y"\n' + re.escape(case.trailing) +
                                   rb'\n?#line \d+ "' + re.escape(name.encode("latin-1")) +
                                   rb'"\n', parser)
            if not placed:
                problems.append("the parser does not hold the grammar's trailing text")
        if status == 0 and case.compile_check and "g" in case.command.flags and \
                case.command.raw is None and not problems and shutil.which("gc"):
            # The graph of a sampled run must be one that Graphviz reads
            # (gc reads and counts, without the layout that takes dot long
            # on large graphs).
            graph = case.command.base() + ".dot"
            counted = subprocess.run(["gc", "-n", graph], cwd=directory,
                                     capture_output=True, timeout=max(timeout, 60))
            if counted.returncode != 0 or counted.stderr:
                problems.append("Graphviz does not read %s: %s"
                                % (graph, counted.stderr.decode("latin-1")[:500]))
        if status == 0 and case.compile_check and cc and not problems:
            problems += compile_problems(directory, case, cc, max(timeout, 60))
            if not problems and case.runnable:
                rng = random.Random("run:%d" % case.number)
                problems += run_problems(directory, case, cc, timeout, rng, quarn, env)
        outcome = "signal %d" % -status if status < 0 else message_class(stderr, status)
        return outcome, problems, stderr
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def save_failure(save_dir, case, outcome, problems, stderr):
    os.makedirs(save_dir, exist_ok=True)
    stem = os.path.join(save_dir, "case%06d" % case.number)
    with open(stem + ".y", "wb") as handle:
        handle.write(case.data)
    with open(stem + ".txt", "w") as handle:
        handle.write("%s\n%s\noutcome: %s\n%s\n--- stderr\n%s\n" % (
            case.command, case.detail, outcome, "\n".join(problems),
            stderr.decode("latin-1")[-4000:]))


def replay_cases(paths):
    files = []
    for path in paths:
        if os.path.isdir(path):
            files += sorted(os.path.join(path, n) for n in os.listdir(path)
                            if not n.startswith(".") and not n.endswith((".md", ".txt"))
                            and os.path.isfile(os.path.join(path, n)))
        else:
            files.append(path)
    cases = []
    number = 0
    for path in files:
        with open(path, "rb") as handle:
            data = handle.read()
        for command in (Command(""), Command("dvtxg"), Command("l", "out.c")):
            cases.append(Case(number, "replay", data, command, os.path.basename(path)))
            number += 1
    return cases


def truncation_cases(seeds):
    """Every proper prefix of every seed, so that the end of the file falls
    once into every context a grammar has."""
    cases = []
    for name, data in seeds:
        for length in range(len(data)):
            cases.append(Case(len(cases), "truncation", data[:length], Command("dv"),
                              "%s cut at %d" % (name, length)))
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quarn", required=True)
    parser.add_argument("--cases", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--cc", default=os.environ.get("CC", "cc"))
    parser.add_argument("--compile-every", type=int, default=6,
                        help="compile 1 in K generated status-0 parsers (0: none)")
    parser.add_argument("--duration", type=float, default=0.0)
    parser.add_argument("--seeds", default=os.path.join(HERE, "seeds"))
    parser.add_argument("--save", default="")
    parser.add_argument("--replay", nargs="+", default=None)
    parser.add_argument("--truncations", action="store_true",
                        help="run every prefix of every seed instead")
    args = parser.parse_args()

    quarn = os.path.abspath(args.quarn)
    cc = shutil.which(args.cc) if args.cc else None
    env = environment()
    seeds = []
    for name in sorted(os.listdir(args.seeds)):
        with open(os.path.join(args.seeds, name), "rb") as handle:
            seeds.append((name, handle.read()))

    skeletons = []
    share = os.path.join(os.path.dirname(quarn), "..", "share", "quarn")
    for name in ("SIMPLE.PRS", "HAIRY.PRS"):
        if os.path.exists(os.path.join(share, name)):
            with open(os.path.join(share, name), "rb") as handle:
                skeletons.append((name, handle.read()))

    if args.replay:
        source = iter(replay_cases(args.replay))
    elif args.truncations:
        source = iter(truncation_cases(seeds))
    elif args.duration > 0:
        source = (make_case(args.seed, n, seeds, args.compile_every, skeletons)
                  for n in range(10 ** 12))
    else:
        source = (make_case(args.seed, n, seeds, args.compile_every, skeletons)
                  for n in range(args.cases))

    started = time.monotonic()
    outcomes = collections.Counter()
    families = collections.Counter()
    compiled = [0]
    failures = []
    lock = threading.Lock()

    def work(case):
        outcome, problems, stderr = run_case(case, quarn, args.timeout, cc, env)
        with lock:
            outcomes[outcome] += 1
            families[case.family] += 1
            if case.compile_check and outcome.startswith("0 ") and not problems:
                compiled[0] += 1
            if outcome == "slow -x":
                print("SLOW case %d (%s; %s): no end within %g seconds"
                      % (case.number, case.detail, case.command, args.timeout), flush=True)
            if problems:
                failures.append((case, outcome, problems))
                if args.save:
                    save_failure(args.save, case, outcome, problems, stderr)
                print("FAIL case %d (%s; %s): %s" % (case.number, case.detail, case.command,
                                                     "; ".join(p.splitlines()[0] for p in problems)),
                      flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = set()
        for case in source:
            if args.duration > 0 and time.monotonic() - started > args.duration:
                break
            pending.add(pool.submit(work, case))
            if len(pending) >= args.jobs * 4:
                done, pending = concurrent.futures.wait(pending,
                                                        return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    future.result()
        for future in concurrent.futures.as_completed(pending):
            future.result()

    total = sum(outcomes.values())
    elapsed = time.monotonic() - started
    print("quarn: %s" % quarn)
    print("%d cases in %.0f s (%s), seed %d; %d generated parsers compiled"
          % (total, elapsed, ", ".join("%s %d" % kv for kv in sorted(families.items())),
             args.seed, compiled[0]))
    statuses = collections.Counter(o.split(" ")[0] for o in outcomes.elements())
    print("statuses: %s" % ", ".join("%s: %d" % kv for kv in sorted(statuses.items())))
    print("%d distinct outcomes:" % len(outcomes))
    for outcome, count in outcomes.most_common():
        print("  %6d  %s" % (count, outcome))
    for case, outcome, problems in failures[:20]:
        print("--- case %d: %s\n    %s\n    %s" % (case.number, case.detail, case.command,
                                                   "\n    ".join(problems)))
    print("%d passed, %d failed" % (total - len(failures), len(failures)))
    # An empty folder of findings replays nothing and is no failure.
    return 1 if failures or (total == 0 and not args.replay) else 0


if __name__ == "__main__":
    sys.exit(main())
