"""The context-free grammar of a test grammar, read by a small reader of
the yacc subset the test grammars use; random sentences and mutants of
them; an Earley recognizer that decides membership independently of
quarn's tables; and an Earley oracle that finds where a token sequence
first goes wrong and which tokens could come there."""

import re

UNKNOWN = "<unknown>"   # a token code no grammar token has
UNKNOWN_CODE = 30000


def _skip_braces(text, i):
    """Index just past the brace block that opens at text[i]."""
    depth = 0
    while i < len(text):
        c = text[i]
        if c in "\"'":
            i += 1
            while text[i] != c:
                i += 2 if text[i] == "\\" else 1
        elif text.startswith("/*", i):
            i = text.index("*/", i + 2) + 1
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("unbalanced braces")


_TOKEN = re.compile(r"\s+|/\*.*?\*/|'(?:\\.|[^'\\])+'|[A-Za-z_.][A-Za-z0-9_.]*|%prec|%empty|%%|[:|;{]",
                    re.S)


def _sections(source):
    parts = re.split(r"^%%[^\n]*\n?", source, maxsplit=2, flags=re.M)
    declarations = parts[0]
    rules = parts[1] if len(parts) > 1 else ""
    return declarations, rules


def _rule_tokens(rules):
    i = 0
    while i < len(rules):
        if rules[i] == "{":
            end = _skip_braces(rules, i)
            yield ("action", rules[i:end])
            i = end
            continue
        m = _TOKEN.match(rules, i)
        if not m:
            raise ValueError("cannot read rules at %r" % rules[i:i + 30])
        text = m.group(0)
        i = m.end()
        # %empty marks an empty right-hand side: it stands for nothing.
        if text.isspace() or text.startswith("/*") or text == "%empty":
            continue
        yield ("word" if text not in ":|;" else text, text)


def nullable_of(rules):
    """The left-hand sides among rules (lhs, [symbols]) that derive the
    empty string."""
    nullable = set()
    changed = True
    while changed:
        changed = False
        for lhs, rhs in rules:
            if lhs not in nullable and all(s in nullable for s in rhs):
                nullable.add(lhs)
                changed = True
    return nullable


class Grammar:
    def __init__(self, start, rules, terminals):
        self.start = start
        self.rules = rules            # list of (lhs, [symbols])
        self.terminals = terminals    # set of names
        self.nonterminals = {lhs for lhs, _ in rules}
        self.by_lhs = {}
        for lhs, rhs in rules:
            self.by_lhs.setdefault(lhs, []).append(rhs)
        self._heights()
        self._nullable()

    def _heights(self):
        """Least derivation height of each nonterminal without `error`."""
        inf = float("inf")
        self.height = {n: inf for n in self.nonterminals}
        changed = True
        while changed:
            changed = False
            for lhs, rhs in self.rules:
                if "error" in rhs:
                    continue
                h = 1 + max([self.height.get(s, 0) for s in rhs] or [0])
                if h < self.height[lhs]:
                    self.height[lhs] = h
                    changed = True

    def _nullable(self):
        self.nullable = nullable_of(self.rules)

    def random_sentence(self, rng, depth_limit=9, max_length=400):
        out = []

        def expand(symbol, depth):
            if symbol not in self.nonterminals:
                out.append(symbol)
                return
            choices = [r for r in self.by_lhs[symbol] if "error" not in r]
            if depth >= depth_limit or len(out) > max_length:
                best = min(1 + max([self.height.get(s, 0) for s in r] or [0]) for r in choices)
                choices = [r for r in choices
                           if 1 + max([self.height.get(s, 0) for s in r] or [0]) == best]
            for s in rng.choice(choices):
                expand(s, depth + 1)

        expand(self.start, 0)
        return out

    def mutate(self, sentence, rng):
        words = list(sentence)
        alphabet = sorted(t for t in self.terminals if t != "error") + [UNKNOWN]
        op = rng.randrange(4) if words else 1
        if op == 0:
            del words[rng.randrange(len(words))]
        elif op == 1:
            words.insert(rng.randrange(len(words) + 1), rng.choice(alphabet))
        elif op == 2:
            words[rng.randrange(len(words))] = rng.choice(alphabet)
        else:
            i = rng.randrange(len(words))
            j = rng.randrange(len(words))
            words[i], words[j] = words[j], words[i]
        return words

    def recognizes(self, words):
        """Earley's algorithm, with nullable nonterminals completed at once.
        Each nonterminal is predicted once per set, and a completion looks
        only at the items of its origin set that wait for its left-hand
        side, so that grammars of thousands of rules stay quick."""
        if not hasattr(self, "_rules_of"):
            self._rules_of = {}
            for index, (lhs, _) in enumerate(self.rules):
                self._rules_of.setdefault(lhs, []).append(index)
        rules_of = self._rules_of
        n = len(words)
        sets = [[] for _ in range(n + 1)]
        seen = [set() for _ in range(n + 1)]
        # Per set: the items whose next symbol is a nonterminal, by symbol.
        waiting = [{} for _ in range(n + 1)]
        predicted = [set() for _ in range(n + 1)]

        def add(k, item):
            if item not in seen[k]:
                seen[k].add(item)
                sets[k].append(item)
                rhs = self.rules[item[0]][1]
                if item[1] < len(rhs) and rhs[item[1]] in self.nonterminals:
                    waiting[k].setdefault(rhs[item[1]], []).append(item)

        for index in rules_of.get(self.start, []):
            add(0, (index, 0, 0))
        for k in range(n + 1):
            i = 0
            while i < len(sets[k]):
                rule, dot, origin = sets[k][i]
                i += 1
                lhs, rhs = self.rules[rule]
                if dot < len(rhs):
                    symbol = rhs[dot]
                    if symbol in self.nonterminals:
                        if symbol not in predicted[k]:
                            predicted[k].add(symbol)
                            for index in rules_of.get(symbol, []):
                                add(k, (index, 0, k))
                        if symbol in self.nullable:
                            add(k, (rule, dot + 1, origin))
                    elif k < n and words[k] == symbol:
                        add(k + 1, (rule, dot + 1, origin))
                else:
                    for r2, d2, o2 in list(waiting[origin].get(lhs, [])):
                        add(k, (r2, d2 + 1, o2))
        return any(self.rules[r][0] == self.start and d == len(self.rules[r][1]) and o == 0
                   for r, d, o in sets[n])


class Oracle:
    """Earley item sets over the grammar. The error token is a terminal of
    it that no input holds and that is never expected: the parser shifts a
    token that only `error` can follow, as the grammar allows."""

    def __init__(self, grammar):
        rules = list(grammar.rules)
        productive = set()
        changed = True
        while changed:
            changed = False
            for lhs, rhs in rules:
                if lhs not in productive and all(
                        s in productive or s not in grammar.nonterminals for s in rhs):
                    productive.add(lhs)
                    changed = True
        self.rules = [(l, r) for l, r in rules
                      if l in productive and all(s in productive or s not in grammar.nonterminals
                                                 for s in r)]
        self.start = grammar.start
        self.nonterminals = {l for l, _ in self.rules}
        self.by_lhs = {}
        for index, (lhs, _) in enumerate(self.rules):
            self.by_lhs.setdefault(lhs, []).append(index)
        self.nullable = nullable_of(self.rules)

    def _close(self, sets, k):
        items = sets[k]
        seen = set(items)
        i = 0
        while i < len(items):
            rule, dot, origin = items[i]
            i += 1
            lhs, rhs = self.rules[rule]
            new = []
            if dot < len(rhs):
                symbol = rhs[dot]
                if symbol in self.nonterminals:
                    new += [(r, 0, k) for r in self.by_lhs[symbol]]
                    if symbol in self.nullable:
                        new.append((rule, dot + 1, origin))
            else:
                for r2, d2, o2 in (sets[origin] if origin < k else list(items)):
                    rhs2 = self.rules[r2][1]
                    if d2 < len(rhs2) and rhs2[d2] == lhs:
                        new.append((r2, d2 + 1, o2))
            for item in new:
                if item not in seen:
                    seen.add(item)
                    items.append(item)

    def first_error(self, words):
        """(position of the first token that cannot follow, the set of
        tokens that can follow there, None standing for the end), or None
        for a sentence."""
        sets = [[(r, 0, 0) for r in self.by_lhs.get(self.start, [])]]
        self._close(sets, 0)
        for k in range(len(words) + 1):
            items = sets[k]
            following = {self.rules[r][1][d] for r, d, _ in items
                         if d < len(self.rules[r][1]) and self.rules[r][1][d] not in self.nonterminals}
            following.discard("error")
            complete = any(self.rules[r][0] == self.start and d == len(self.rules[r][1]) and o == 0
                           for r, d, o in items)
            if complete:
                following.add(None)
            if k == len(words):
                return None if complete else (k, following)
            word = words[k]
            step = [(r, d + 1, o) for r, d, o in items
                    if d < len(self.rules[r][1]) and self.rules[r][1][d] == word]
            if not step:
                return (k, following)
            sets.append(list(dict.fromkeys(step)))
            self._close(sets, k + 1)


def _declared_terminals(declarations):
    terminals = {"error"}
    start = None
    for line in declarations.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] in ("%token", "%term", "%left", "%right", "%nonassoc", "%precedence"):
            for w in words[1:]:
                if w.startswith("<") or w.isdigit():
                    continue
                terminals.add(w)
        elif words[0] == "%start":
            start = words[1]
    return terminals, start


def read_grammar(source):
    declarations, rules_text = _sections(source)
    terminals, start = _declared_terminals(declarations)
    tokens = list(_rule_tokens(rules_text))
    rules = []
    lhs = None
    current = None
    i = 0
    while i < len(tokens):
        kind, text = tokens[i]
        if kind == "word" and i + 1 < len(tokens) and tokens[i + 1][0] == ":":
            lhs = text
            current = []
            rules.append((lhs, current))
            if start is None:
                start = lhs
            i += 2
        elif kind == "|":
            current = []
            rules.append((lhs, current))
            i += 1
        elif text == "%prec":
            i += 2
        elif kind == "word":
            current.append(text)
            i += 1
        else:
            i += 1
    for _, rhs in rules:
        for s in rhs:
            if s.startswith("'"):
                terminals.add(s)
    return Grammar(start, rules, terminals)


def strip_grammar(source):
    """The grammar without its C text: declarations of tokens, precedence,
    %start and %expect (without type tags), then the rules with every
    action that stands inside a rule kept as {} and the others dropped."""
    declarations, rules_text = _sections(source)
    kept = []
    for line in declarations.splitlines():
        words = line.split()
        if words and words[0] in ("%token", "%term", "%left", "%right", "%nonassoc", "%precedence",
                                  "%start", "%expect"):
            kept.append(" ".join(w for w in words if not w.startswith("<")))
    out = ["\n".join(kept), "\n%%\n"]
    tokens = list(_rule_tokens(rules_text))
    for index, (kind, text) in enumerate(tokens):
        if kind == "action":
            following = tokens[index + 1] if index + 1 < len(tokens) else (";", ";")
            nxt = tokens[index + 2] if index + 2 < len(tokens) else (";", ";")
            if following[0] == "word" and following[1] != "%prec" and nxt[0] != ":":
                out.append(" {}")
            continue
        out.append(" " + text if kind != ";" else " ;\n")
    out.append("\n")
    return "".join(out)


def _char_code(literal):
    body = literal[1:-1]
    escapes = {"n": 10, "t": 9, "\\": 92, "'": 39, "\"": 34, "b": 8, "r": 13, "f": 12, "v": 11}
    if body.startswith("\\"):
        if body[1] in escapes:
            return escapes[body[1]]
        return int(body[1:], 8)
    return ord(body)


def token_codes(parser_text, grammar):
    defined = dict(re.findall(r"^#define\t(\S+)\t(\d+)$", parser_text, re.M))
    codes = {UNKNOWN: UNKNOWN_CODE}
    for t in grammar.terminals:
        if t.startswith("'"):
            codes[t] = _char_code(t)
        elif t in defined:
            codes[t] = int(defined[t])
    return codes
