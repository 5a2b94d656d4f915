#!/usr/bin/env python3
"""Grammars of many statement kinds, for the tables past 16 bits.

Each shape puts the same small language core around N kinds of statement,
each introduced by a keyword of its own, so that the automaton, the number
of symbols and rules and the packed tables grow with N:

    assign   KWi ID '=' expr ';' | KWi '(' list ')' ';' over one
             expression grammar with ten %left operators (the kinds share
             the expression grammar; each kind brings its own states)
    decl     KWi ID opt_i ';' with opt_i : | ':' type_i and type_i : ID |
             ID '[' NUM ']' | type_i '*': four nonterminals and six rules a
             kind, so symbols, rules and items pass 16 bits before states do
    nest     KWi block_i with block_i : '{' items_i '}' and items_i a list of
             expr ';' or a nested block_i: recursion of each kind's own

    gen_kinds.py --shape assign --kinds 2000 -o kinds.y
"""

import argparse
import sys

OPERATORS = ["'|'", "'^'", "'&'", "'<'", "'>'", "'+'", "'-'", "'*'", "'/'", "'%'"]


def expression(lines, with_list=False):
    lines.append("expr : " + "\n     | ".join("expr %s expr" % op for op in OPERATORS)
                 + "\n     | '(' expr ')' | ID | NUM ;")
    # Only a shape that uses the list gets its rules: rules that no
    # statement reaches are never reduced, and quarn warns about them.
    if with_list:
        lines.append("list : expr | list ',' expr ;")


def shape_assign(kinds):
    rules = ["stmt : " + "\n     | ".join("KW%d ID '=' expr ';' | KW%d '(' list ')' ';'" % (i, i)
                                         for i in range(kinds)) + " ;"]
    expression(rules, with_list=True)
    return rules


def shape_decl(kinds):
    rules = ["stmt : " + "\n     | ".join("decl%d" % i for i in range(kinds)) + " ;"]
    for i in range(kinds):
        rules.append("decl%d : KW%d ID opt%d ';' ;" % (i, i, i))
        rules.append("opt%d : | ':' type%d ;" % (i, i))
        rules.append("type%d : ID | ID '[' NUM ']' | type%d '*' ;" % (i, i))
    return rules


def shape_nest(kinds):
    rules = ["stmt : " + "\n     | ".join("KW%d block%d" % (i, i) for i in range(kinds)) + " ;"]
    for i in range(kinds):
        rules.append("block%d : '{' items%d '}' ;" % (i, i))
        rules.append("items%d : | items%d expr ';' | items%d block%d ;" % (i, i, i, i))
    expression(rules)
    return rules


SHAPES = {"assign": shape_assign, "decl": shape_decl, "nest": shape_nest}


def grammar(shape, kinds):
    head = ["%token ID NUM"]
    for start in range(0, kinds, 10):
        head.append("%token " + " ".join("KW%d" % i for i in range(start, min(kinds, start + 10))))
    head += ["%%left %s" % op for op in OPERATORS]
    body = ["program : stmts ;", "stmts : stmt | stmts stmt ;"] + SHAPES[shape](kinds)
    return "\n".join(head) + "\n%%\n" + "\n".join(body) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shape", choices=sorted(SHAPES), default="assign")
    parser.add_argument("--kinds", type=int, default=1000)
    parser.add_argument("-o", "--output")
    args = parser.parse_args()
    text = grammar(args.shape, args.kinds)
    if args.output:
        with open(args.output, "w") as handle:
            handle.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
