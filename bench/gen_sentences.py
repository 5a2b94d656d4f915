#!/usr/bin/env python3
"""Random sentences of a grammar, as a token stream for bench/parse_speed.c.

Reads a grammar file in the classic format and the parser quarn made from it.
Sentences are derived at random from the start symbol: alternatives are
chosen at random up to a depth bound, beyond which every nonterminal takes
its shortest derivation. Operands of operator rules take only tighter
operators at their outer edges, so %nonassoc and the like never make a
sentence that the parser must reject. Every sentence is then checked by
running the parser's own tables (yypact, yytable, ...) in Python, and
rejected ones are drawn again, so the stream holds only accepted input.

Output: a binary file of 32-bit little-endian token codes, as the parser's
yylex returns them; each sentence ends with a 0 (end of input).

    gen_sentences.py GRAMMAR.y PARSER.c -o tokens.bin --tokens 200000
"""

import argparse
import random
import re
import struct
import sys

sys.setrecursionlimit(100000)


# ---------------------------------------------------------------------------
# The grammar file

class GrammarText:
    """Rules, tokens and precedence read from a grammar file."""

    def __init__(self, path):
        with open(path, encoding="latin-1") as f:
            self.text = f.read()
        self.pos = 0
        self.tokens = set()          # names of declared tokens and literals
        self.prec = {}               # symbol -> (level, assoc)
        self.start = None
        self.rules = []              # (lhs, [symbols], precedence symbol)
        self._read_declarations()
        self._read_rules()
        self.nonterminals = {lhs for lhs, _, _ in self.rules}
        for _, rhs, _ in self.rules:
            for sym in rhs:
                if sym.startswith("'"):
                    self.tokens.add(sym)
        if self.start is None:
            self.start = self.rules[0][0]

    # -- lexical helpers ----------------------------------------------------
    def _peek(self, n=0):
        p = self.pos + n
        return self.text[p] if p < len(self.text) else ""

    def _skip_space(self):
        t = self.text
        while self.pos < len(t):
            c = t[self.pos]
            if c in " \t\f\r\n":
                self.pos += 1
            elif t.startswith("/*", self.pos):
                end = t.find("*/", self.pos + 2)
                self.pos = len(t) if end < 0 else end + 2
            else:
                return

    def _word(self):
        m = re.compile(r"[A-Za-z_.][A-Za-z0-9_.]*").match(self.text, self.pos)
        if not m:
            return None
        self.pos = m.end()
        return m.group(0)

    def _literal(self):
        """A character literal at pos; returns its quoted name."""
        t = self.text
        assert t[self.pos] == "'"
        self.pos += 1
        c = t[self.pos]
        if c == "\\":
            self.pos += 1
            e = t[self.pos]
            if e in "01234567":
                m = re.compile(r"[0-7]+").match(t, self.pos)
                code = int(m.group(0), 8)
                self.pos = m.end()
            else:
                code = {"t": 9, "n": 10, "r": 13, "f": 12, "b": 8,
                        "\\": 92, "'": 39, '"': 34}[e]
                self.pos += 1
        else:
            code = ord(c)
            self.pos += 1
        if t[self.pos] != "'":
            raise ValueError("multicharacter literal")
        self.pos += 1
        return literal_name(code)

    def _skip_braced(self):
        """Skip a { } action or %union body, strings and comments inside."""
        t = self.text
        depth = 0
        while self.pos < len(t):
            c = t[self.pos]
            if c in "\"'":
                self.pos += 1
                while self.pos < len(t) and t[self.pos] != c:
                    self.pos += 2 if t[self.pos] == "\\" else 1
                self.pos += 1
                continue
            if t.startswith("/*", self.pos):
                self.pos = t.find("*/", self.pos + 2) + 2
                continue
            self.pos += 1
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
                if depth == 0:
                    return

    # -- sections -----------------------------------------------------------
    def _read_declarations(self):
        t = self.text
        level = 0
        while True:
            self._skip_space()
            if t.startswith("%%", self.pos):
                self.pos += 2
                return
            if t.startswith("%{", self.pos):
                self.pos = t.find("%}", self.pos) + 2
                continue
            m = re.compile(r"%([a-z_]+|[<>=02])").match(t, self.pos)
            if not m:
                raise ValueError("unexpected text in declarations at %d" % self.pos)
            self.pos = m.end()
            kw = m.group(1)
            if kw == "union":
                self._skip_braced()
                continue
            if kw == "expect":
                self._skip_space()
                m2 = re.compile(r"\d+").match(t, self.pos)
                if m2:
                    self.pos = m2.end()
                continue
            if kw in ("semantic_parser", "pure_parser"):
                continue
            assoc = {"left": "left", "<": "left", "right": "right",
                     ">": "right", "nonassoc": "nonassoc", "binary": "nonassoc",
                     "2": "nonassoc"}.get(kw)
            if assoc:
                level += 1
            for sym in self._symbol_list():
                if kw in ("token", "term", "0") or assoc:
                    self.tokens.add(sym)
                if assoc:
                    self.prec[sym] = (level, assoc)
                if kw == "start":
                    self.start = sym

    def _symbol_list(self):
        """Symbols of a list declaration, up to the next %."""
        t = self.text
        out = []
        while True:
            self._skip_space()
            c = self._peek()
            if c == "%" or c == "":
                return out
            if c == "<":
                self.pos = t.find(">", self.pos) + 1
            elif c == "'":
                out.append(self._literal())
            elif c in ",;":
                self.pos += 1
            elif c.isdigit():
                while self._peek().isdigit():
                    self.pos += 1
            else:
                w = self._word()
                if w is None:
                    raise ValueError("bad declaration text at %d" % self.pos)
                out.append(w)

    def _read_rules(self):
        t = self.text
        lhs = None
        generated = 0
        while True:
            self._skip_space()
            if self.pos >= len(t) or t.startswith("%%", self.pos):
                return
            if self._peek() == "|":
                self.pos += 1
            else:
                lhs = self._word()
                if lhs is None:
                    raise ValueError("rule expected at %d" % self.pos)
                self._skip_space()
                if self._peek() != ":":
                    raise ValueError("':' expected at %d" % self.pos)
                self.pos += 1
            rhs, prec, pending = [], None, False
            while True:
                self._skip_space()
                c = self._peek()
                if c in "{=":
                    if c == "=":
                        self.pos += 1
                        self._skip_space()
                    self._skip_braced()
                    pending = True
                    continue
                if c == "'":
                    sym = self._literal()
                elif t.startswith("%prec", self.pos):
                    self.pos += 5
                    self._skip_space()
                    prec = self._literal() if self._peek() == "'" else self._word()
                    continue
                elif c in ";|" or c == "" or t.startswith("%%", self.pos):
                    break
                else:
                    save = self.pos
                    sym = self._word()
                    if sym is None:
                        raise ValueError("symbol expected at %d" % self.pos)
                    self._skip_space()
                    if self._peek() == ":":
                        self.pos = save   # next rule begins
                        break
                if pending:
                    # a mid-rule action is an empty rule of its own
                    generated += 1
                    name = "@%d" % generated
                    self.rules.append((name, [], None))
                    rhs.append(name)
                    pending = False
                rhs.append(sym)
            self.rules.append((lhs, rhs, prec))
            if self._peek() == ";":
                self.pos += 1


def literal_name(code):
    """The name quarn gives a character literal (quote, written form, quote)."""
    if code == 92:
        body = "\\\\"
    elif code == 39:
        body = "\\'"
    elif code >= 32 and code != 127:
        body = chr(code)
    elif code in (9, 10, 13, 8, 12):
        body = "\\" + {9: "t", 10: "n", 13: "r", 8: "b", 12: "f"}[code]
    else:
        body = "\\%03o" % code
    return "'" + body + "'"


# ---------------------------------------------------------------------------
# The parser's tables

class ParserTables:
    """The compressed tables of a generated parser, and a recogniser."""

    def __init__(self, path):
        with open(path, encoding="latin-1") as f:
            text = f.read()
        self.defines = {}
        for m in re.finditer(r"^#define\t(YY[A-Z]+)\t+(-?\d+)$", text, re.M):
            self.defines[m.group(1)] = int(m.group(2))
        tables = {}
        for m in re.finditer(r"static const (?:short|int|char|char \* const) "
                             r"(yy[a-z0-9]+)\[\] = \{(.*?)\n\};", text, re.S):
            tables[m.group(1)] = m.group(2)
        def numbers(name):
            return [int(x) for x in re.findall(r"-?\d+", tables[name])]
        for name in ("yyr1", "yyr2", "yydefact", "yydefgoto", "yypact",
                     "yypgoto", "yytable", "yycheck"):
            setattr(self, name, numbers(name))
        self.final = self.defines["YYFINAL"]
        self.flag = self.defines["YYFLAG"]
        self.ntbase = self.defines["YYNTBASE"]
        self.last = self.defines["YYLAST"]
        # yytname: "     0" then quoted C strings for tokens 1 .. ntbase - 1
        names = [None]
        for m in re.finditer(r'"((?:[^"\\]|\\.)*)"', tables["yytname"]):
            names.append(unescape_c(m.group(1)))
        self.token_number = {n: i for i, n in enumerate(names[:self.ntbase]) if n}
        # user code of each internal token
        m = re.search(r"#define YYTRANSLATE\(x\) \(\(unsigned\)\(x\) <= (\d+)", text)
        self.code_of = {}
        if m:
            translate = numbers("yytranslate")
            for code in range(len(translate) - 1, 0, -1):
                self.code_of[translate[code]] = code
        else:
            self.code_of = {i: i for i in range(self.ntbase)}

    def action(self, state, token):
        o = self.yypact[state]
        if o != self.flag:
            c = o + token
            if 0 <= c <= self.last and self.yycheck[c] == token:
                return self.yytable[c]
        r = self.yydefact[state]
        return -r if r > 0 else self.flag

    def goto(self, state, lhs):
        n = lhs - self.ntbase
        o = self.yypgoto[n]
        c = o + state
        if o != self.flag and 0 <= c <= self.last and self.yycheck[c] == state:
            return self.yytable[c]
        return self.yydefgoto[n]

    def accepts(self, tokens):
        """Run the tables on internal token numbers (without the final 0)."""
        stack = [0]
        i = 0
        end = len(tokens)
        stream = tokens + [0]
        while True:
            s = stack[-1]
            if self.yypact[s] == self.flag:
                r = self.yydefact[s]
                if r == 0:
                    return False
                a = -r
            else:
                a = self.action(s, stream[i])
            if a == self.flag:
                return False
            if a > 0:
                if a == self.final:
                    return True
                stack.append(a)
                # the end of input is shifted twice and stays the lookahead
                i = min(i + 1, end)
                continue
            rule = -a
            n = self.yyr2[rule]
            if n:
                del stack[-n:]
            stack.append(self.goto(stack[-1], self.yyr1[rule]))


def unescape_c(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            e = body[i + 1]
            if e in "01234567":
                out.append(chr(int(body[i + 1:i + 4], 8)))
                i += 4
                continue
            out.append({"n": "\n", "t": "\t", "b": "\b"}.get(e, e))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


# ---------------------------------------------------------------------------
# Random derivations

class Deriver:
    def __init__(self, g, rng, max_depth, list_continue):
        self.g = g
        self.rng = rng
        self.max_depth = max_depth
        self.list_continue = list_continue
        self.alts = {}
        for lhs, rhs, prec in g.rules:
            self.alts.setdefault(lhs, []).append((rhs, self.rule_prec(rhs, prec)))
        self.shortest = self.shortest_lengths()
        self.best = {}
        for lhs, alts in self.alts.items():
            self.best[lhs] = min(range(len(alts)),
                                 key=lambda i: self.alt_length(alts[i][0]))

    def rule_prec(self, rhs, prec_sym):
        """Precedence level of a rule: the %prec symbol, else the last token."""
        if prec_sym is not None:
            return self.g.prec.get(prec_sym, (0, None))[0]
        level = 0
        for sym in rhs:
            if sym in self.g.tokens:
                level = self.g.prec.get(sym, (0, None))[0]
        return level

    def alt_length(self, rhs):
        return sum(self.shortest.get(s, 1) for s in rhs)

    def shortest_lengths(self):
        inf = float("inf")
        length = {n: inf for n in self.alts}
        changed = True
        while changed:
            changed = False
            for lhs, alts in self.alts.items():
                for rhs, _ in alts:
                    total = sum(length.get(s, 1) if s in self.alts else 1
                                for s in rhs)
                    if total < length[lhs]:
                        length[lhs] = total
                        changed = True
        return length

    def derive(self, symbol, out, depth=0, edge_prec=0):
        """Append a random yield of `symbol` to `out`.

        edge_prec: operator rules at or below this level may not be chosen
        (the caller's operator would bind looser than, or as tight as, it)."""
        if symbol not in self.alts:
            out.append(symbol)
            return
        alts = self.alts[symbol]
        if depth >= self.max_depth:
            choice = self.best[symbol]
        else:
            allowed = [i for i, (rhs, p) in enumerate(alts)
                       if not (0 < p <= edge_prec)]
            recursive = [i for i in allowed if alts[i][0] and alts[i][0][0] == symbol]
            if recursive and self.rng.random() < self.list_continue:
                choice = self.rng.choice(recursive)
            else:
                rest = [i for i in allowed if i not in recursive] or allowed or [self.best[symbol]]
                choice = self.rng.choice(rest)
        rhs, p = alts[choice]
        last = len(rhs) - 1
        for k, sym in enumerate(rhs):
            if k == 0 or k == last:
                child_edge = max(p, edge_prec)
            else:
                child_edge = 0
            # a left-recursive list element does not deepen the derivation
            child_depth = depth if (k == 0 and sym == symbol) else depth + 1
            self.derive(sym, out, child_depth, child_edge)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("grammar")
    ap.add_argument("parser", help="the parser file quarn made from GRAMMAR")
    ap.add_argument("-o", "--output", required=True)
    ap.add_argument("--tokens", type=int, default=200000,
                    help="stop once the stream holds this many tokens")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-depth", type=int, default=14)
    ap.add_argument("--list-continue", type=float, default=0.6)
    ap.add_argument("--max-sentence", type=int, default=20000,
                    help="draw again when a sentence is longer than this")
    args = ap.parse_args()

    g = GrammarText(args.grammar)
    tables = ParserTables(args.parser)
    rng = random.Random(args.seed)
    deriver = Deriver(g, rng, args.max_depth, args.list_continue)
    missing = sorted(t for t in g.tokens if t not in tables.token_number)
    if missing:
        sys.exit("tokens not in the parser's yytname: %s" % " ".join(missing[:10]))

    stream = []
    sentences = rejected = 0
    while len(stream) < args.tokens:
        out = []
        deriver.derive(g.start, out)
        if len(out) > args.max_sentence:
            continue
        internal = [tables.token_number[t] for t in out]
        if not tables.accepts(internal):
            rejected += 1
            if rejected > 1000 and rejected > 10 * (sentences + 1):
                sys.exit("too many sentences rejected by the tables")
            continue
        stream.extend(tables.code_of[t] for t in internal)
        stream.append(0)
        sentences += 1
    with open(args.output, "wb") as f:
        f.write(struct.pack("<%di" % len(stream), *stream))
    print("%d sentences, %d tokens, %d rejected draws"
          % (sentences, len(stream) - sentences, rejected))


if __name__ == "__main__":
    main()
