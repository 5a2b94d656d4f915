#!/usr/bin/env python3
"""Checks the -x explanations of conflicts against the generated parser.

For each grammar, quarn runs twice in a fresh directory, with and without
-x; everything but the explanation must be the same (files byte for byte,
status, standard error up to the explanation). The parser's tables
(yypact, yytable, yycheck, yydefact, yypgoto, yydefgoto) are decoded here,
the rules are taken from the kernel items of the -v report, and then every
block is checked on its own terms:

- it names a state and token that the report shows in conflict, with the
  same actions, and every such conflict has exactly one block, in state
  order and then token order;
- every example walks from state 0 through the decoded tables into the
  named state, and the token after the marker is the token in conflict;
- every derivation is a valid derivation of the start symbol, its leaves
  begin with the example up to the token, and it takes its action at the
  marker (the reduced rule ends there; a shift completes nothing there);
- "ambiguous": two derivations with one and the same complete yield, the
  example, and different trees;
- "LR(1), not LALR(1)": canonical LR(1) item sets, built here, have no
  state with the named state's core in which the two rules reduce on the
  token;
- "shared top": read as a tree whose {symbol} leaves stand for subtrees,
  it is what the two derivations have in common, and at each brace the
  two differ below a node of that symbol;
- "in tokens": the input of an ambiguous example has at least two parse
  trees, as a parse counter over the grammar's rules finds;
- "two tokens of lookahead": in the canonical LR(2) item sets with the
  named state's core, no token after the conflicting one follows two of
  the actions;
- "the derivations diverge after the marker": some example has two
  derivations, and no two of one example have the same leaves;
- "no example": no transition the report lists leads into the state, or,
  when the block blames a nonterminal that derives no string of tokens,
  none on symbols that derive strings.

For the random grammars, the warnings of nonterminals that derive no
string of tokens and of rules that can never be reduced must name exactly
the ones worked out here from the grammar's rules.

    check_explanations.py QUARN SKELETONS table FIXTURE_DIR
    check_explanations.py QUARN SKELETONS corpus CORPUS_DIR
    check_explanations.py QUARN SKELETONS random COUNT

Fixtures say in a comment "kinds: ..." what each block must say, in order:
ambiguous, lr1 (LR(1) but not LALR(1)), two (two tokens of lookahead),
diverge (no input derived both ways found), or - for a block whose kind is not asserted.
The corpus mode skips a missing directory and grammars quarn rejects.
The random mode checks COUNT seeded random grammars: small, dense in
conflicts, with empty rules, the error token, precedence and %prec.
"""
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = "\u2022"
# The parse counter works in time cubic in the input and linear in the
# rules: inputs of big grammars are counted only up to this size.
PARSE_COUNT_LIMIT = 3000
# A symbol as the report and the explanation write it; a literal may hold
# a blank.
SYMBOL = r"(?:'(?:\\.|[^'\\])+'|[^ \t]+)"


def c_string(text):
    """The value of a C string literal's body."""
    raw = text.encode("utf-8", "surrogateescape")
    out, i = bytearray(), 0
    while i < len(raw):
        if raw[i:i + 1] == b"\\":
            octal = re.match(rb"[0-7]{1,3}", raw[i + 1:i + 4])
            if octal:
                out.append(int(octal.group(0), 8))
                i += 1 + len(octal.group(0))
                continue
            out += raw[i + 1:i + 2]
            i += 2
        else:
            out += raw[i:i + 1]
            i += 1
    return out.decode("utf-8", "surrogateescape")


def table(source, name):
    m = re.search(r"\b%s\[\] = \{(.*?)\};" % name, source, re.S)
    return [int(x) for x in m.group(1).replace("\n", " ").split(",")]


def define(source, name):
    return int(re.search(r"#define\s+%s\s+(-?\d+)" % name, source).group(1))


class Parser:
    """The automaton as the generated parser's tables hold it."""

    def __init__(self, c_source, report):
        self.flag = define(c_source, "YYFLAG")
        self.ntbase = define(c_source, "YYNTBASE")
        self.last = define(c_source, "YYLAST")
        for name in ("yypact", "yytable", "yycheck", "yydefact", "yypgoto", "yydefgoto",
                     "yyr1", "yyr2", "yyrline"):
            setattr(self, name, table(c_source, name))
        names = re.search(r"yytname\[\] = \{\s*0,(.*?)\n\};", c_source, re.S).group(1)
        tokens = ["$"] + [c_string(n) for n in re.findall(r'"((?:\\.|[^"\\])*)"', names)]
        self.number = {name: k for k, name in enumerate(tokens[:self.ntbase])}
        self.name = {k: name for name, k in self.number.items()}
        self.read_report(report)

    def action(self, state, token):
        """('shift', target), ('reduce', rule) or None."""
        o = self.yypact[state]
        if o != self.flag and 0 <= o + token <= self.last and self.yycheck[o + token] == token:
            v = self.yytable[o + token]
            if v == self.flag:
                return None
            return ("shift", v) if v > 0 else ("reduce", -v)
        return ("reduce", self.yydefact[state]) if self.yydefact[state] > 0 else None

    def goto(self, state, nonterminal):
        n = nonterminal - self.ntbase
        i = self.yypgoto[n] + state
        if 0 <= i <= self.last and self.yycheck[i] == state:
            return self.yytable[i]
        return self.yydefgoto[n]

    def read_report(self, report):
        """Rules from the kernel items; conflicts and gotos per state."""
        self.rules = {}                  # rule -> (lhs name, [rhs names])
        self.conflicts = {}              # (state, token name) -> (shift?, {rules})
        self.errors = set()              # (state, token name): nonassociative errors
        self.edges = {}                  # state -> the states its shifts and gotos enter
        self.named_edges = {}            # state -> (symbol name, target) of each
        self.kernels = {}                # state -> its kernel items (rule, dot)
        gotos = []                       # (state, name, target)
        state = None
        for line in report.split("\n"):
            m = re.match(r"state (\d+)$", line)
            if m:
                state = int(m.group(1))
                continue
            m = re.match(r"    (\S+)  ->  (.*?)   \((\d+)\)$", line)
            if m:
                words = re.findall(SYMBOL, m.group(2))
                rhs = [w for w in words if w != "."]
                self.rules[int(m.group(3))] = (m.group(1), rhs)
                if state is not None and "." in words and words.index(".") > 0:
                    self.kernels.setdefault(state, set()).add((int(m.group(3)), words.index(".")))
                continue
            m = re.match(r"    (%s) *\terror \(nonassociative\)$" % SYMBOL, line)
            if m and state is not None:
                self.errors.add((state, m.group(1)))
                continue
            m = re.match(r"    (%s) *\t(shift|goto|\[reduce|reduce)  (\d+)" % SYMBOL, line)
            if m and state is not None:
                name, kind, n = m.group(1), m.group(2), int(m.group(3))
                if kind in ("shift", "goto"):
                    self.edges.setdefault(state, set()).add(n)
                    self.named_edges.setdefault(state, set()).add((name, n))
                if kind == "goto":
                    gotos.append((state, name, n))
                elif name != "$default":
                    shift, rules = self.conflicts.get((state, name), (False, set()))
                    if kind == "shift":
                        shift = True
                    else:
                        rules = rules | {n}
                    self.conflicts[(state, name)] = (shift, rules)
        self.conflicts = {k: v for k, v in self.conflicts.items() if v[0] + len(v[1]) >= 2}
        for rule in range(1, len(self.yyr1)):
            if self.yyr2[rule] == 0:
                self.rules.setdefault(rule, (None, []))
        # Nonterminal numbers: from the rules with known left sides, then
        # by the gotos the report lists for the others.
        lhs_numbers = {self.yyr1[r]: r for r in self.rules}
        for r, (lhs, _) in self.rules.items():
            if lhs is not None:
                self.number[lhs] = self.yyr1[r]
        unknown = {n for n in lhs_numbers if n not in self.number.values()}
        for name in sorted({g[1] for g in gotos} - set(self.number)):
            fits = [n for n in unknown
                    if all(self.goto(s, n) == t for s, x, t in gotos if x == name)]
            if len(fits) != 1:
                raise ValueError("cannot tell the number of nonterminal %s" % name)
            self.number[name] = fits[0]
            unknown.discard(fits[0])
        self.name = {k: name for name, k in self.number.items()}
        for r, (lhs, rhs) in list(self.rules.items()):
            if lhs is None:
                # A nonterminal of empty rules that no state goes to: it
                # cannot stand in any derivation of the start symbol.
                self.rules[r] = (self.name.get(self.yyr1[r], "<%d>" % self.yyr1[r]), rhs)
        self.start = next(self.name[n] for n in range(self.ntbase, max(self.name) + 1)
                          if n in self.name and
                          (self.action(self.goto(0, n), 0) or ("", 0))[0] == "shift")
        # The state entered on the start symbol from state 0 also holds the
        # accepting item, which the report does not list: rule 0 here.
        self.kernels.setdefault(self.goto(0, self.number[self.start]), set()).add((0, 1))

    def walk(self, symbols):
        state = 0
        for name in symbols:
            n = self.number[name]
            if n < self.ntbase:
                step = self.action(state, n)
                if not step or step[0] != "shift":
                    raise AssertionError("%s is not shifted in state %d" % (name, state))
                state = step[1]
            else:
                state = self.goto(state, n)
        return state


# ---- derivations ---------------------------------------------------------

TREE_TOKEN = re.compile(r"\s*(?:(%s)|\[(\S+?)\((\d+)\):|('(?:\\.|[^'\\])+')|(\])|([^\s\[\]]+))" % MARKER)


def parse_tree(text, markers=1):
    """(tree, marker leaf index); a tree is (symbol, rule, children) or a
    leaf name. A tree written without a marker has markers=0."""
    tokens, pos = [], 0
    while pos < len(text.rstrip()):
        m = TREE_TOKEN.match(text, pos)
        if not m:
            raise ValueError("unreadable derivation at %r" % text[pos:])
        tokens.append(m)
        pos = m.end()
    leaves, marker = [0], []

    def node(k):
        m = tokens[k]
        if m.group(1):
            marker.append(leaves[0])
            return node(k + 1)
        if m.group(2):
            children, k = [], k + 1
            while not tokens[k].group(5):
                child, k = node(k)
                children.append(child)
            return (m.group(2), int(m.group(3)), children), k + 1
        leaves[0] += 1
        return m.group(4) or m.group(6), k + 1

    tree, k = node(0)
    if k < len(tokens) and tokens[k].group(1):
        marker.append(leaves[0])
        k += 1
    if k != len(tokens) or len(marker) != markers:
        raise ValueError("derivation with %d markers or trailing text: %s" % (len(marker), text))
    return tree, marker[0] if marker else None


def check_tree(parser, tree):
    """Validity against the rules; returns the leaves. Also collects the
    spans of the rule nodes."""
    spans = []

    def walk(t, start):
        if isinstance(t, str):
            return [t]
        symbol, rule, children = t
        lhs, rhs = parser.rules[rule]
        roots = [c if isinstance(c, str) else c[0] for c in children]
        if symbol != lhs or roots != rhs:
            raise AssertionError("node %s(%d) with %s does not match rule %s: %s"
                                 % (symbol, rule, roots, lhs, rhs))
        out = []
        for c in children:
            out += walk(c, start + len(out))
        spans.append((rule, start, start + len(out)))
        return out

    leaves = walk(tree, 0)
    return leaves, spans


def splits(top, first, second):
    """Whether `top` is the part two trees share, with a {symbol} leaf
    at each place where they differ and the trees there rooted in it."""
    if isinstance(top, str):
        if top.startswith("{") and top.endswith("}"):
            roots = [t if isinstance(t, str) else t[0] for t in (first, second)]
            return first != second and roots == [top[1:-1]] * 2
        return top == first == second
    if isinstance(first, str) or isinstance(second, str) or \
            not top[:2] == first[:2] == second[:2] or \
            not len(top[2]) == len(first[2]) == len(second[2]):
        return False
    return all(splits(t, a, b) for t, a, b in zip(top[2], first[2], second[2]))


# ---- canonical LR(1), for the LR(1) claims ----------------------------------

def lr1_reduces_together(parser, state, first, second, token):
    """Whether a canonical LR(1) state whose core is the LALR(1) state's
    reduces both rules on the token."""
    if not hasattr(parser, "lr1_reductions"):
        parser.lr1_reductions = lr1_reductions(parser)
    kernel = frozenset(parser.kernels.get(state, ()))
    return any(first in done.get(token, set()) and second in done.get(token, set())
               for core, done in parser.lr1_reductions if core == kernel)


def lr1_reductions(parser):
    """Per canonical LR(1) state, its kernel items (rule, dot) and the
    rules it reduces on each token."""
    rules = augmented_rules(parser)
    nonterminals = {lhs for lhs, _ in rules.values()}
    by_lhs = {}
    for r, (lhs, rhs) in sorted(rules.items()):
        by_lhs.setdefault(lhs, []).append(r)
    first_sets = {n: set() for n in nonterminals}
    nullable = set()
    changed = True
    while changed:
        changed = False
        for lhs, rhs in rules.values():
            f, all_null = set(), True
            for x in rhs:
                f |= first_sets[x] if x in nonterminals else {x}
                if x not in nullable:
                    all_null = False
                    break
            if not f <= first_sets[lhs] or (all_null and lhs not in nullable):
                first_sets[lhs] |= f
                if all_null:
                    nullable.add(lhs)
                changed = True

    def first_of(seq, follow):
        out = set()
        for x in seq:
            out |= first_sets[x] if x in nonterminals else {x}
            if x not in nullable:
                return out
        return out | {follow}

    def closure(items):
        items, work = set(items), list(items)
        while work:
            r, dot, la = work.pop()
            rhs = rules[r][1]
            if dot < len(rhs) and rhs[dot] in nonterminals:
                for follow in first_of(rhs[dot + 1:], la):
                    for r2 in by_lhs[rhs[dot]]:
                        if (r2, 0, follow) not in items:
                            items.add((r2, 0, follow))
                            work.append((r2, 0, follow))
        return frozenset(items)

    def reductions(state):
        done = {}
        for r, dot, la in state:
            if dot == len(rules[r][1]):
                done.setdefault(la, set()).add(r)
        return done

    return item_set_collection(rules, closure, closure({(0, 0, "$")}), reductions)


def item_set_collection(rules, closure, start, entry, limit=None):
    """Every item set reachable from start by the goto on each symbol after
    a dot, as (kernel, entry(state)) pairs; None past limit sets."""
    seen, work, result = {start}, [start], []
    while work:
        if limit is not None and len(seen) > limit:
            return None
        state = work.pop()
        result.append((frozenset((r, dot) for r, dot, _ in state if dot > 0), entry(state)))
        for x in {rules[r][1][dot] for r, dot, _ in state if dot < len(rules[r][1])}:
            nxt = closure({(r, dot + 1, la) for r, dot, la in state
                           if dot < len(rules[r][1]) and rules[r][1][dot] == x})
            if nxt not in seen:
                seen.add(nxt)
                work.append(nxt)
    return result


def augmented_rules(parser):
    """The rules with rule 0, $accept: start, whose item after the start
    symbol marks the accepting state's core."""
    return {0: ("$accept", [parser.start]), **parser.rules}


def grammar_tables(parser):
    """Nonterminals, rules by left side, nullable set and FIRST sets."""
    rules = parser.rules
    nonterminals = {lhs for lhs, _ in rules.values()}
    by_lhs = {}
    for r, (lhs, rhs) in sorted(rules.items()):
        by_lhs.setdefault(lhs, []).append(r)
    return nonterminals, by_lhs


def count_parses(parser, words, cap=2):
    """The number of parse trees of the start symbol over `words`, up to
    `cap` (a cycle of unit or empty rules counts as many)."""
    nonterminals, by_lhs = grammar_tables(parser)
    n = len(words)
    count = {}

    def symbol_count(x, i, j):
        if x in nonterminals:
            return count.get((x, i, j), 0)
        return 1 if j == i + 1 and words[i] == x else 0

    def rule_count(rhs, i, j):
        ways = {i: 1}  # end position -> ways for the symbols so far
        for x in rhs:
            nxt = {}
            for k, w in ways.items():
                for e in range(k, j + 1):
                    c = symbol_count(x, k, e)
                    if c:
                        nxt[e] = min(cap, nxt.get(e, 0) + w * c)
            ways = nxt
        return ways.get(j, 0)

    for length in range(n + 1):
        for i in range(n - length + 1):
            j = i + length
            changed = True
            while changed:
                changed = False
                for lhs, rules in by_lhs.items():
                    total = 0
                    for r in rules:
                        total = min(cap, total + rule_count(parser.rules[r][1], i, j))
                    if total != count.get((lhs, i, j), 0):
                        count[(lhs, i, j)] = total
                        changed = True
    return count.get((parser.start, 0, n), 0)


def lr2_second_tokens(parser, state, token, limit=5000):
    """Per action ('shift' or a rule), the tokens that follow the token in
    canonical LR(2) states with the named state's core; None when the
    automaton would pass `limit` states."""
    if not hasattr(parser, "lr2_states"):
        # Canonical LR(2) item sets of a grammar of real size are far too
        # many to build here; the random grammars are small.
        parser.lr2_states = lr2_states(parser, limit) if len(parser.rules) <= 60 else None
    if parser.lr2_states is None:
        return None
    nonterminals, _ = grammar_tables(parser)
    first2 = parser.lr2_first
    kernel = frozenset(parser.kernels.get(state, ()))
    after = {}
    for core, items in parser.lr2_states:
        if core != kernel:
            continue
        for r, dot, la in items:
            rhs = parser.rules[r][1] if r else [parser.start]
            if dot == len(rhs) and la[0] == token:
                after.setdefault(r, set()).add(la[1])
            elif dot < len(rhs) and rhs[dot] == token:
                for x in concat2(first_of_sequence(first2, nonterminals, rhs[dot + 1:]), {la}):
                    after.setdefault("shift", set()).add(x[0])
    return after


def concat2(left, right):
    """Every string of `left` followed by one of `right`, cut to two."""
    return {(a + b)[:2] for a in left for b in right}


def first_of_sequence(first2, nonterminals, seq):
    out = {()}
    for x in seq:
        out = {(a + b)[:2] for a in out for b in (first2[x] if x in nonterminals else {(x,)})}
        if all(len(a) >= 2 for a in out):
            break
    return out


def lr2_states(parser, limit):
    rules = augmented_rules(parser)
    nonterminals, by_lhs = grammar_tables(parser)
    first2 = {a: set() for a in nonterminals}
    changed = True
    while changed:
        changed = False
        for lhs, rhs in parser.rules.values():
            add = first_of_sequence(first2, nonterminals, rhs)
            if not add <= first2[lhs]:
                first2[lhs] |= add
                changed = True
    parser.lr2_first = first2

    def closure(items):
        items, work = set(items), list(items)
        while work:
            r, dot, la = work.pop()
            rhs = rules[r][1]
            if dot < len(rhs) and rhs[dot] in nonterminals:
                for follow in concat2(first_of_sequence(first2, nonterminals, rhs[dot + 1:]), {la}):
                    for r2 in by_lhs[rhs[dot]]:
                        if (r2, 0, follow) not in items:
                            items.add((r2, 0, follow))
                            work.append((r2, 0, follow))
        return frozenset(items)

    return item_set_collection(rules, closure, closure({(0, 0, ("$", "$"))}),
                               lambda state: state, limit)


def productive_symbols(rules):
    """The tokens and the nonterminals that derive some string of tokens,
    of rules given as (lhs, [rhs symbols]) pairs."""
    rules = list(rules)
    nonterminals = {lhs for lhs, _ in rules}
    symbols = {x for _, rhs in rules for x in rhs if x not in nonterminals}
    changed = True
    while changed:
        changed = False
        for lhs, rhs in rules:
            if lhs not in symbols and all(x in symbols or x not in nonterminals for x in rhs):
                symbols.add(lhs)
                changed = True
    return symbols


def random_grammar(seed):
    rng = random.Random(seed)
    nonterminals, tokens = rng.randint(2, 8), rng.randint(1, 6)
    literals = ["'%s'" % chr(ord("a") + i) for i in range(tokens)]
    lines = []
    if rng.random() < 0.4:
        lines.append("%left " + " ".join(rng.sample(literals, min(tokens, 2))))
    if rng.random() < 0.3:
        lines.append("%nonassoc " + literals[-1])
    lines.append("%%")
    for n in range(nonterminals):
        alternatives = []
        for _ in range(rng.randint(1, 5)):
            symbols = []
            for _ in range(rng.choice([0, 1, 1, 2, 2, 3, 3, 4, 5])):
                x = rng.random()
                symbols.append(rng.choice(literals) if x < 0.45 else "error" if x < 0.48
                               else "n%d" % rng.randrange(nonterminals))
            text = " ".join(symbols) if symbols else "/* empty */"
            if symbols and rng.random() < 0.1:
                text += " %prec " + rng.choice(literals)
            alternatives.append(text)
        lines.append("n%d : " % n + " | ".join(alternatives) + " ;")
    return "\n".join(lines) + "\n"


def random_rules(text):
    """The rules of a grammar random_grammar wrote, numbered from 1 in
    order: (lhs, [rhs symbols]); n0 is the start symbol."""
    rules = []
    for line in text.split("%%\n", 1)[1].splitlines():
        lhs, body = line.rstrip(" ;").split(" : ", 1)
        for alternative in body.split(" | "):
            rhs = alternative.split(" %prec ")[0]
            rules.append((lhs, [] if rhs == "/* empty */" else rhs.split()))
    return rules


USELESS_WARNING = re.compile(r"^\S+:\d+:  warning:  (?:nonterminal (\S+) derives no string of "
                             r"tokens|rule (\d+) \(.*\) can never be reduced)$", re.M)


def check_useless(rules, stderr, fail):
    """The nonterminals warned of as deriving no string of tokens, and the
    rules warned of as never reduced, worked out here from the rules."""
    nonterminals = {lhs for lhs, _ in rules}
    productive = productive_symbols(rules)
    useful, reached, work = set(), {"n0"}, ["n0"] if "n0" in productive else []
    while work:
        symbol = work.pop()
        for number, (lhs, rhs) in enumerate(rules, 1):
            if lhs == symbol and all(x in productive or x not in nonterminals for x in rhs):
                useful.add(number)
                for x in rhs:
                    if x in nonterminals and x not in reached:
                        reached.add(x)
                        work.append(x)
    warned = USELESS_WARNING.findall(stderr)
    said_nonterminals = {n for n, _ in warned if n}
    said_rules = {int(r) for _, r in warned if r}
    if said_nonterminals != nonterminals - productive:
        fail("warned of %s as deriving no string of tokens, expected %s"
             % (sorted(said_nonterminals), sorted(nonterminals - productive)))
    if said_rules != set(range(1, len(rules) + 1)) - useful:
        fail("warned of rules %s as never reduced, expected %s"
             % (sorted(said_rules), sorted(set(range(1, len(rules) + 1)) - useful)))


# ---- one grammar -------------------------------------------------------------

BLOCK_HEAD = re.compile(r"^(.*):(\d+): conflict in state (\d+) on (%s): (.*)$" % SYMBOL)
DERIVATION = re.compile(r"^  (shift|reduce by rule (\d+)):\s+(.*)$")


def run(quarn, skeletons, grammar, directory, extra):
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"),
               QUARN_HAIRY=os.path.join(skeletons, "HAIRY.PRS"))
    env.pop("_POSIX_OPTION_ORDER", None)
    os.makedirs(directory)
    result = subprocess.run([quarn, "-v", "-o", "out.c"] + extra + [grammar], cwd=directory,
                            env=env, capture_output=True, timeout=300)
    files = {}
    for name in sorted(os.listdir(directory)):
        with open(os.path.join(directory, name), "rb") as f:
            files[name] = f.read()
    return result, files


def check_grammar(quarn, skeletons, grammar, kinds, problems, rules=None):
    label = os.path.basename(grammar)

    def fail(message):
        problems.append("%s: %s" % (label, message))

    with tempfile.TemporaryDirectory() as tmp:
        plain, plain_files = run(quarn, skeletons, grammar, os.path.join(tmp, "plain"), [])
        explained, files = run(quarn, skeletons, grammar, os.path.join(tmp, "x"), ["-x"])
    if kinds is None and plain.returncode != 0:
        return 0  # corpus: a grammar quarn rejects
    if rules is not None and plain.returncode == 0:
        check_useless(rules, plain.stderr.decode("utf-8", "surrogateescape"), fail)
    if plain.returncode != explained.returncode or plain.stdout != explained.stdout:
        fail("-x changes the status or standard output")
    if plain_files != files:
        fail("-x changes the files written")
    if not explained.stderr.startswith(plain.stderr):
        fail("-x changes the standard error before the explanation")
    parser = Parser(files["out.c"].decode("utf-8", "surrogateescape"),
                    files["out.out"].decode("utf-8", "surrogateescape"))
    text = explained.stderr[len(plain.stderr):].decode("utf-8", "surrogateescape")

    blocks = []
    for line in text.split("\n")[:-1]:
        if BLOCK_HEAD.match(line):
            blocks.append([line])
        elif blocks and line.startswith("  "):
            blocks[-1].append(line)
        else:
            fail("a line outside any block: %r" % line)
    order = sorted(parser.conflicts, key=lambda k: (k[0], parser.number[k[1]]))
    heads = [(int(BLOCK_HEAD.match(b[0]).group(3)), BLOCK_HEAD.match(b[0]).group(4))
             for b in blocks]
    if heads != order:
        fail("blocks for %s, conflicts in the report %s" % (heads, order))
    said = []
    for block in blocks:
        head = BLOCK_HEAD.match(block[0])
        state, token = int(head.group(3)), head.group(4)
        where = "state %d on %s" % (state, token)
        shift, rules = parser.conflicts.get((state, token), (False, set()))
        named = {int(r) for r in re.findall(r"reduce by rule (\d+)", head.group(5))}
        if head.group(5).startswith("shift") != shift or named != rules:
            fail("%s: actions %r, the report has shift=%s %s" % (where, head.group(5), shift, rules))
        if int(head.group(2)) not in {parser.yyrline[r] for r in rules}:
            fail("%s: line %s is no line of a rule in conflict" % (where, head.group(2)))
        won = parser.action(state, parser.number[token])
        if (state, token) in parser.errors:
            wanted_action = None  # a nonassociative error outranks the reductions left
        else:
            wanted_action = ("shift", won and won[1]) if shift else ("reduce", min(rules))
        if won != wanted_action:
            fail("%s: the table does %s" % (where, won))
        example, derivations = None, []
        for line in block[1:]:
            if line.startswith("  example: "):
                # Symbols are separated by single spaces; a literal such as
                # ' ' holds one itself.
                example = re.findall(SYMBOL, line[len("  example: "):])
                if example.count(MARKER) != 1:
                    fail("%s: example without exactly one marker" % where)
                    continue
                m = example.index(MARKER)
                if example[m + 1:m + 2] != [token]:
                    fail("%s: the token after the marker is %s" % (where, example[m + 1:m + 2]))
                try:
                    reached = parser.walk(example[:m])
                except (AssertionError, KeyError) as e:
                    fail("%s: prefix %s: %s" % (where, example[:m], e))
                    continue
                if reached != state:
                    fail("%s: prefix %s leads to state %d" % (where, example[:m], reached))
                continue
            d = DERIVATION.match(line)
            if not d:
                continue
            if example is None:
                fail("%s: a derivation before any example" % where)
                continue
            try:
                tree, marker = parse_tree(d.group(3))
                leaves, spans = check_tree(parser, tree)
            except (AssertionError, ValueError, KeyError) as e:
                fail("%s: %s" % (where, e))
                continue
            m = example.index(MARKER)
            root = tree if isinstance(tree, str) else tree[0]
            wanted = example[:m] + ([] if token == "$" else [token])
            if root != parser.start or marker != m or leaves[:len(wanted)] != wanted:
                fail("%s: derivation %s does not derive the example %s" % (where, d.group(3), example))
            ends_here = [r for r, a, b in spans if b == m]
            if d.group(2) and int(d.group(2)) not in ends_here:
                fail("%s: rule %s is not reduced at the marker" % (where, d.group(2)))
            if not d.group(2) and ends_here:
                fail("%s: the shift derivation completes rules at the marker" % where)
            derivations.append((tree, leaves, example))
        kind = None
        if "  ambiguous: both derivations below give this same input" in block:
            kind = "ambiguous"
            # The first two derivations, under the first example line.
            example = derivations[0][2] if derivations else []
            whole = [x for x in example if x != MARKER]
            if token == "$":
                whole = whole[:-1]
            if len(derivations) < 2 or derivations[1][2] is not example \
                    or derivations[0][1] != whole or derivations[1][1] != whole \
                    or derivations[0][0] == derivations[1][0]:
                fail("%s: 'ambiguous' without two different derivations of the example" % where)
            tops = [line for line in block if line.startswith("  shared top: ")]
            suffix = " (the derivations split at the braces)"
            for line in tops:
                try:
                    top, _ = parse_tree(line[len("  shared top: "):-len(suffix)], markers=0)
                except ValueError as e:
                    fail("%s: %s" % (where, e))
                    continue
                if not line.endswith(suffix) or len(derivations) < 2 or \
                        not splits(top, derivations[0][0], derivations[1][0]):
                    fail("%s: the shared top %s is not where the derivations split" % (where, line))
            inputs = [line[len("  in tokens: "):] for line in block if line.startswith("  in tokens: ")]
            words = [] if inputs and inputs[0] == "%empty" else \
                re.findall(SYMBOL, inputs[0]) if inputs else None
            if len(inputs) != 1:
                fail("%s: an ambiguous block without exactly one input in tokens" % where)
            elif any(parser.number.get(w, parser.ntbase) >= parser.ntbase for w in words):
                fail("%s: the input in tokens holds %s" % (where, words))
            elif len(words) * len(parser.rules) <= PARSE_COUNT_LIMIT and \
                    count_parses(parser, words) < 2:
                fail("%s: the input %s has fewer than two parses" % (where, " ".join(words)))
        elif any(line.startswith("  LR(1), not LALR(1)") for line in block):
            kind = "lr1"
            if shift or len(rules) != 2 or lr1_reduces_together(parser, state, *sorted(rules), token):
                fail("%s: claims a merge, but an LR(1) state reduces both" % where)
        elif any("two tokens of lookahead" in line for line in block):
            kind = "two"
            after = lr2_second_tokens(parser, state, token)
            if after is not None:
                sets = list(after.values())
                shared = [t for k, x in enumerate(sets) for y in sets[k + 1:] for t in x & y]
                if shared:
                    fail("%s: claims two tokens decide, but %s follows two actions" % (where, shared[0]))
        elif any("the derivations diverge after the marker" in line for line in block):
            kind = "diverge"
            # Two derivations of one example with one yield would be an
            # ambiguity; under the claim, those of an example part.
            groups = {}
            for tree, leaves, ex in derivations:
                groups.setdefault(id(ex), []).append(leaves)
            if not any(len(g) >= 2 for g in groups.values()) or any(
                    a == b for g in groups.values() for k, a in enumerate(g) for b in g[k + 1:]):
                fail("%s: claims the derivations diverge after the marker, but %s"
                     % (where, [g for g in groups.values()]))
        if any(line.startswith("  no example: ") for line in block):
            kind = "unreachable"
            # Over every transition, or, when the block blames a nonterminal
            # that derives no string of tokens, over those on symbols that do.
            useful = productive_symbols(parser.rules.values()) if any(
                "derives no string of tokens" in line for line in block) else None
            reached, work = {0}, [0]
            while work:
                for name, n in parser.named_edges.get(work.pop(), ()):
                    if n not in reached and (useful is None or name in useful):
                        reached.add(n)
                        work.append(n)
            if state in reached or example is not None:
                fail("%s: 'no example', but the report leads into the state" % where)
        elif example is None:
            fail("%s: no example" % where)
        if any(line.startswith("  shared top: ") for line in block) and kind != "ambiguous":
            fail("%s: a shared top outside an ambiguity" % where)
        if any("ambiguous" in line and kind != "ambiguous" for line in block):
            fail("%s: says ambiguous without showing it" % where)
        said.append(kind)
    if kinds is not None:
        said = [k if w != "-" else "-" for k, w in zip(said, kinds)] + said[len(kinds):]
    if kinds is not None and said != kinds:
        fail("blocks say %s, expected %s" % (said, kinds))
    return len(blocks)


def main(argv):
    quarn, skeletons, mode, directory = argv[1:5]
    quarn, skeletons = os.path.abspath(quarn), os.path.abspath(skeletons)
    problems = []
    if mode == "random":
        with tempfile.TemporaryDirectory() as tmp:
            for seed in range(int(directory)):
                grammar = os.path.join(tmp, "r%03d.y" % seed)
                text = random_grammar(seed)
                with open(grammar, "w") as out:
                    out.write(text)
                check_grammar(quarn, skeletons, grammar, None, problems, random_rules(text))
    elif mode == "table":
        for grammar in sorted(glob.glob(os.path.join(directory, "*.y"))):
            with open(grammar) as f:
                kinds = re.search(r"kinds:([^*]*)\*/", f.read()).group(1).split()
            check_grammar(quarn, skeletons, os.path.abspath(grammar), kinds, problems)
    else:
        if not os.path.isdir(directory):
            print("no corpus at %s: skipped" % directory)
            return 77
        for grammar in sorted(glob.glob(os.path.join(directory, "*.y"))):
            count = check_grammar(quarn, skeletons, os.path.abspath(grammar), None, problems)
            print("%s: %d blocks checked" % (os.path.basename(grammar), count))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
