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
that yyexpected_tokens gives and the message. An Earley oracle
(earley.Oracle), which knows nothing of quarn's tables, gives the truth: the error is at the
first token that no sentence of the grammar can have there, and the
expected tokens are those that can follow the input before it.
"""

import re

import earley
import first_errors
import run_parsers
from first_errors import Failure

HARNESS = run_parsers.READ_CODES + r"""
#include <string.h>
static int yyreads, yyactions, yyerrors;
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
    int k;
    read_codes(line);
    yyreads = yyerrors = 0;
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


def counting_actions(stripped):
    """The stripped grammar with an action that counts at the end of every
    alternative and in place of every action inside a rule."""
    declarations, rules = stripped.split("\n%%\n", 1)
    rules = rules.replace(" {}", " { ++yyactions; }")
    rules = rules.replace(" |", " { ++yyactions; } |").replace(" ;\n", " { ++yyactions; } ;\n")
    return declarations + "\n%%\n" + rules


def yytname(parser_text):
    """Token names in token-number order as the parser names them."""
    body = re.search(r"yytname\[\] = \{(.*?)\};", parser_text, re.S).group(1)
    names = re.findall(r'"((?:\\.|[^"\\])*)"|\b0\b', body)
    return [bytes(n, "latin-1").decode("unicode_escape") for n in names]


def check_grammar(label, quarn, skeletons, source, workdir, rng, randomly, mutants=4):
    inputs = 60 if randomly else 300
    grammar = earley.read_grammar(source)
    oracle = earley.Oracle(grammar)
    first_errors.write_grammar(workdir, counting_actions(earley.strip_grammar(source)) + "%%\n" + HARNESS)
    first_errors.quarn_step(label, quarn, skeletons, ["--lac", "-o", "g.c", "g.y"], workdir, quiet=False)
    binary, parser_text = first_errors.compile_parser(
        label, workdir, ["-DYYERROR_VERBOSE", "-DYYEXPECTED_MAX=1000"])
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
    for sentence, answer in zip(tests, first_errors.answers(label, binary, workdir, tests, codes)):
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


if __name__ == "__main__":
    first_errors.main("quarn-expected-", check_grammar, "erroneous inputs agree with Earley",
                      "no input checked")
