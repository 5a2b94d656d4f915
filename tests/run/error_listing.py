#!/usr/bin/env python3
"""The error-state listing checked by running it.

    error_listing.py QUARN SKELETON_DIR GRAMMAR.runs...   the run-test grammars
    error_listing.py QUARN SKELETON_DIR --random N SEED   N random grammars

For each grammar, without and with --lac: quarn --list-errors writes the
listing; every placeholder becomes "state N|$0|$expected" for the state
of its entry, and quarn --compile-errors compiles that file into the
parser, which reads one sentence of token codes per line and prints the
message of its first error. Then

- every sentence of the listing, run through the compiled parser, must
  report its error in the entry's state, at its last token (or at the end
  of input after it), with the expected tokens of the entry's comment;
- with --lac those expected tokens are those an Earley recogniser allows
  after the sentence's prefix;
- for the random grammars every token sequence up to a length is run too:
  each state where one of them reports its first error must be listed,
  with a sentence no longer than the sequence's part up to the error.
"""

import itertools
import os
import re

import earley
import first_errors
import run_parsers
from first_errors import Failure

HARNESS = run_parsers.READ_CODES + r"""
#include <string.h>
static int yyreads, yyerrors;
int yylex(void)
{
  ++yyreads;
  return yynext < yycount ? yycodes[yynext++] : 0;
}
void yyerror(const char *message)
{
  if (!yyerrors++)
    printf("%d|%s\n", yyreads, message);
}
int main(void)
{
  char line[65536];
  while (fgets(line, sizeof line, stdin)) {
    read_codes(line);
    yyreads = yyerrors = 0;
    yyparse();
    if (!yyerrors)
      printf("accepted\n");
  }
  return 0;
}
"""

ENTRY = re.compile(r"^(?P<sentence>[^#\n].*)\n# error in state (?P<state>\d+), at (?P<where>[^\n]*)\n"
                   r"(?P<items>(?:#   .*\n)+)# expected: (?P<expected>.*)\n(?P<message>.*)\n", re.M)


def sentence_words(text):
    return [] if text == "%empty" else re.findall(r"'(?:\\.|[^'\\])*'|\S+", text)


def build(label, quarn, skeletons, source, workdir, lac):
    """The listing's entries and the compiled parser with a message per entry."""
    grammar = earley.read_grammar(source)
    first_errors.write_grammar(workdir, earley.strip_grammar(source) + "%%\n" + HARNESS)
    options = ["--lac"] if lac else []
    first_errors.quarn_step(label, quarn, skeletons, options + ["--list-errors", "-o", "g.c", "g.y"],
                            workdir)
    with open(os.path.join(workdir, "g.messages")) as f:
        listing = f.read()
    entries = [m.groupdict() for m in ENTRY.finditer(listing)]
    if listing.count("\n# error in state ") != len(entries):
        raise Failure("%s: the listing has entries out of shape:\n%s" % (label, listing))
    states = [int(e["state"]) for e in entries]
    if states != sorted(set(states)):
        raise Failure("%s: the entries are not one per state in state order: %s" % (label, states))
    compiled = ENTRY.sub(lambda m: m.group(0).replace(
        "\n<syntax error message>\n", "\nstate %s|$0|$expected\n" % m.group("state")), listing)
    with open(os.path.join(workdir, "c.messages"), "w") as f:
        f.write(compiled)
    first_errors.quarn_step(label, quarn, skeletons,
                            options + ["--compile-errors", "c.messages", "-o", "g.c", "g.y"], workdir)
    binary, parser_text = first_errors.compile_parser(label, workdir)
    return grammar, entries, earley.token_codes(parser_text, grammar), binary


def check(label, quarn, skeletons, source, workdir, lac, exhaustive=0):
    label = "%s%s" % (label, " --lac" if lac else "")
    grammar, entries, codes, binary = build(label, quarn, skeletons, source, workdir, lac)
    oracle = earley.Oracle(grammar)
    sentences = [sentence_words(e["sentence"]) for e in entries]
    for entry, words, answer in zip(entries, sentences, first_errors.answers(label, binary, workdir, sentences, codes)):
        shown = entry["sentence"]
        if answer == "accepted":
            raise Failure("%s: %s is accepted" % (label, shown))
        read, message = answer.split("|", 1)
        at_end = entry["where"] == "the end of input"
        if int(read) != len(words) + at_end:
            raise Failure("%s: %s: the error comes after %s tokens read" % (label, shown, read))
        state, unexpected, expected = message.split("|")
        if state != "state " + entry["state"]:
            raise Failure("%s: %s: the parser reports %r, the listing says state %s" % (
                label, shown, state, entry["state"]))
        if (expected or "nothing") != entry["expected"]:
            raise Failure("%s: %s: the parser expects %r, the listing %r" % (
                label, shown, expected, entry["expected"]))
        if lac:
            where, following = oracle.first_error(words if at_end else words[:-1] + ["<none>"])
            if where != len(words) - (not at_end):
                raise Failure("%s: %s: Earley finds an error at token %d" % (label, shown, where + 1))
            names = {"end of input" if t is None else t for t in following}
            listed = set() if entry["expected"] == "nothing" else set(entry["expected"].split(" or "))
            if names != listed:
                raise Failure("%s: %s: the listing expects %s, Earley %s" % (label, shown, listed, names))
    if exhaustive:
        shortest = {int(e["state"]): len(w) + (e["where"] == "the end of input")
                    for e, w in zip(entries, sentences)}
        alphabet = sorted(t for t in grammar.terminals if t != "error")
        tried = [list(s) for n in range(exhaustive + 1) for s in itertools.product(alphabet, repeat=n)]
        for words, answer in zip(tried, first_errors.answers(label, binary, workdir, tried, codes)):
            if answer == "accepted":
                continue
            read, message = answer.split("|", 1)
            state = int(message.split("|")[0].split()[1]) if message.startswith("state ") else None
            if state is None:
                raise Failure("%s: %s: an error in a state the listing lacks: %r" % (
                    label, " ".join(words), message))
            if int(read) < shortest[state]:
                raise Failure("%s: %s reaches state %d in %s tokens, the listing's sentence in %d" % (
                    label, " ".join(words), state, read, shortest[state]))
    return len(entries)


def check_both(label, quarn, skeletons, source, workdir, rng, randomly):
    """Without and with --lac; for a random grammar every token sequence of
    up to four tokens too."""
    return sum(check(label, quarn, skeletons, source, workdir, lac, exhaustive=4 if randomly else 0)
               for lac in (False, True))


if __name__ == "__main__":
    first_errors.main("quarn-listing-", check_both, "listed states checked", "no listed state checked")
