#!/usr/bin/env python3
"""Lookahead correction checked against an independent oracle.

    expected_tokens.py QUARN SKELETON_DIR GRAMMAR.runs...   the run-test grammars
    expected_tokens.py QUARN SKELETON_DIR --random N SEED   N random grammars

Each grammar is stripped of its C code (earley.strip_grammar), every rule
gets an action that counts actions, and the parser, made with --lac and
compiled with YYEXPECTED_MAX high enough to list everything, reads one
sentence of token codes per line. For the first syntax error of each
erroneous sentence its yyerror records where the error was found (tokens
read), how many actions ran since the erroneous token was read, the codes
that yyexpected_tokens gives and the message. An Earley recogniser, which
knows nothing of quarn's tables, gives the truth: the error is at the
first token that no sentence of the grammar can have there, and the
expected tokens are those that can follow the input before it.
"""

import os
import random
import re
import subprocess
import sys
import tempfile

import earley
import run_parsers

HARNESS = r"""
#include <stdlib.h>
#include <string.h>
static int yycodes[4096];
static int yycount, yynext, yyreads, yyactions, yyerrors;
static int yyfirst_read, yyfirst_actions, yyfirst_count, yyfirst_tokens[1024];
static char yyfirst_message[8192];
int yylex(void)
{
  yyactions = 0;
  ++yyreads;
  return yynext < yycount ? yycodes[yynext++] : 0;
}
void yyerror(const char *message)
{
  if (yyerrors++)
    return;
  yyfirst_read = yyreads;
  yyfirst_actions = yyactions;
  yyfirst_count = yyexpected_tokens(yyfirst_tokens, 1024);
  strncpy(yyfirst_message, message, sizeof yyfirst_message - 1);
}
int main(void)
{
  char line[65536];
  while (fgets(line, sizeof line, stdin)) {
    char *p = line;
    char *end;
    int k;
    yycount = yynext = yyreads = yyerrors = 0;
    for (;;) {
      long code = strtol(p, &end, 10);
      if (end == p)
        break;
      yycodes[yycount++] = (int) code;
      p = end;
    }
    yyparse();
    if (!yyerrors) {
      printf("accepted\n");
      continue;
    }
    printf("%d %d %d", yyfirst_read, yyfirst_actions, yyfirst_count);
    for (k = 0; k < yyfirst_count; ++k)
      printf(" %d", yyfirst_tokens[k]);
    printf("|%s\n", yyfirst_message);
  }
  return 0;
}
"""


class Failure(Exception):
    pass


def counting_actions(stripped):
    """The stripped grammar with an action that counts at the end of every
    alternative and in place of every action inside a rule."""
    declarations, rules = stripped.split("\n%%\n", 1)
    rules = rules.replace(" {}", " { ++yyactions; }")
    rules = rules.replace(" |", " { ++yyactions; } |").replace(" ;\n", " { ++yyactions; } ;\n")
    return declarations + "\n%%\n" + rules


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
        self.nullable = set()
        changed = True
        while changed:
            changed = False
            for lhs, rhs in self.rules:
                if lhs not in self.nullable and all(s in self.nullable for s in rhs):
                    self.nullable.add(lhs)
                    changed = True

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


def run(cmd, cwd, stdin=None, env=None):
    return subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True, text=True,
                          encoding="latin-1", env=env, timeout=600)


def yytname(parser_text):
    """Token names in token-number order as the parser names them."""
    body = re.search(r"yytname\[\] = \{(.*?)\};", parser_text, re.S).group(1)
    names = re.findall(r'"((?:\\.|[^"\\])*)"|\b0\b', body)
    return [bytes(n, "latin-1").decode("unicode_escape") for n in names]


def check_grammar(label, quarn, skeletons, source, workdir, inputs, rng, mutants=4):
    grammar = earley.read_grammar(source)
    oracle = Oracle(grammar)
    text = counting_actions(earley.strip_grammar(source)) + "%%\n" + HARNESS
    path = os.path.join(workdir, "g.y")
    with open(path, "w") as f:
        f.write(text)
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"))
    result = run([quarn, "--lac", "-o", "g.c", "g.y"], workdir, env=env)
    if result.returncode != 0:
        raise Failure("%s: quarn: %s" % (label, result.stderr))
    binary = os.path.join(workdir, "g")
    result = run(["gcc", "-std=c99", "-O1", "-DYYERROR_VERBOSE", "-DYYEXPECTED_MAX=1000",
                  "-o", binary, "g.c"], workdir)
    if result.returncode != 0:
        raise Failure("%s: gcc: %s" % (label, result.stderr))
    with open(os.path.join(workdir, "g.c"), encoding="latin-1") as f:
        parser_text = f.read()
    codes = earley.token_codes(parser_text, grammar)
    names = yytname(parser_text)

    tests = []
    attempts = 0
    while len(tests) < inputs and attempts < inputs * 20:
        attempts += 1
        sentence = grammar.random_sentence(rng)
        for _ in range(rng.randrange(1, mutants + 1)):
            sentence = grammar.mutate(sentence, rng)
        if oracle.first_error(sentence) is not None:
            tests.append(sentence)
    lines = "".join(" ".join(str(codes[t]) for t in s) + "\n" for s in tests)
    result = run([binary], workdir, lines)
    answers = result.stdout.split("\n")[:-1]
    if len(answers) != len(tests):
        raise Failure("%s: %d answers for %d inputs\n%s" % (label, len(answers), len(tests),
                                                          result.stderr))
    for sentence, answer in zip(tests, answers):
        where, following = oracle.first_error(sentence)
        shown = " ".join(sentence)
        if answer == "accepted":
            raise Failure("%s: %s accepted; Earley: error at token %d" % (label, shown, where + 1))
        numbers, message = answer.split("|", 1)
        numbers = [int(n) for n in numbers.split()]
        read, actions, count, listed = numbers[0], numbers[1], numbers[2], numbers[3:]
        want = sorted(0 if t is None else codes[t] for t in following)
        # The erroneous token is the last one read: the end of input reads
        # one past the sentence.
        if read != where + 1:
            raise Failure("%s: %s: error after %d tokens read, Earley: at token %d" % (
                label, shown, read, where + 1))
        if actions:
            raise Failure("%s: %s: %d actions ran on the erroneous token" % (label, shown, actions))
        if count != len(listed) or sorted(listed) != want:
            raise Failure("%s: %s: expected codes %s, Earley: %s" % (label, shown, listed, want))
        # The message lists the same tokens, by name, in token-number order.
        expecting = message.split(", expecting ", 1)
        named = expecting[1].split(" or ") if len(expecting) > 1 else []
        numbered = sorted(following, key=lambda t: 0 if t is None else names.index(t))
        by_name = ["end of input" if t is None else t for t in numbered]
        if named != by_name:
            raise Failure("%s: %s: message %r, Earley expects %s" % (label, shown, message, by_name))
    return len(tests)


def random_grammar(rng):
    """A small grammar of char literals: nonterminals n0..nk, each with one
    to three alternatives of up to four symbols."""
    count = rng.randrange(2, 6)
    terminals = ["'%s'" % c for c in "abcdef"[:rng.randrange(2, 7)]]
    lines = ["%%"]
    for k in range(count):
        alternatives = []
        for _ in range(rng.randrange(1, 4)):
            symbols = [rng.choice(terminals + ["n%d" % j for j in range(count)])
                       for _ in range(rng.randrange(0, 5))]
            alternatives.append(" ".join(symbols))
        # The last alternative of each nonterminal ends in terminals only,
        # so that every nonterminal derives a sentence.
        alternatives.append(" ".join(rng.choice(terminals) for _ in range(rng.randrange(0, 3))))
        lines.append("n%d : %s ;" % (k, "\n    | ".join(alternatives)))
    return "\n".join(lines) + "\n"


# Random grammars may hold nonterminals that the start symbol never
# reaches; quarn warns about their rules, which changes nothing here.
USELESS_RULE = re.compile(r"^\S+:\d+:  warning:  (nonterminal \S+ derives no string of tokens"
                          r"|rule \d+ \(.*\) can never be reduced)\n", re.M)


def without_useless_rules(stderr):
    """Standard error without the warnings about useless rules."""
    return USELESS_RULE.sub("", stderr)


def conflict_free(quarn, skeletons, source, workdir):
    path = os.path.join(workdir, "probe.y")
    with open(path, "w") as f:
        f.write(source)
    env = dict(os.environ, QUARN_SIMPLE=os.path.join(skeletons, "SIMPLE.PRS"))
    result = run([quarn, "-o", "probe.c", "probe.y"], workdir, env=env)
    return result.returncode == 0 and not without_useless_rules(result.stderr)


def main():
    quarn, skeletons = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rest = sys.argv[3:]
    checked = 0
    with tempfile.TemporaryDirectory(prefix="quarn-expected-") as workdir:
        try:
            if rest[0] == "--random":
                count, seed = int(rest[1]), rest[2]
                rng = random.Random(seed)
                made = 0
                while made < count:
                    source = random_grammar(rng)
                    if not conflict_free(quarn, skeletons, source, workdir):
                        continue
                    made += 1
                    checked += check_grammar("random grammar %d:\n%s" % (made, source), quarn,
                                             skeletons, source, workdir, 60, rng)
                print("%d random grammars: %d erroneous inputs agree with Earley" % (count, checked))
            else:
                for runs in rest:
                    grammar = run_parsers.load(runs)["grammar"]
                    with open(grammar) as f:
                        source = f.read()
                    rng = random.Random(os.path.basename(grammar))
                    n = check_grammar(os.path.basename(grammar), quarn, skeletons, source,
                                      workdir, 300, rng)
                    checked += n
                    print("%s: %d erroneous inputs agree with Earley" % (os.path.basename(grammar), n))
        except Failure as failure:
            print("FAIL %s" % failure)
            sys.exit(1)
    if not checked:
        print("FAIL no input checked")
        sys.exit(1)


if __name__ == "__main__":
    main()
