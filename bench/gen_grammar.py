#!/usr/bin/env python3
"""Seeded generator of large, realistic LALR(1) grammars for benchmarking quarn.

A grammar is assembled from a small language core (program, blocks, statement
lists, variables, functions, expressions with precedence) and a number of
"kinds": statement or declaration forms, each introduced by a keyword of its
own and built from one of a dozen templates (conditionals with a dangling
else, loops, queries with optional clauses, records with members, handlers,
enumerations, pipelines, option lists ...). Every kind brings its own
nonterminals, so the size of the automaton grows with the number of kinds.

The same profile, seed and size always give the same text.

    gen_grammar.py --profile mixed --rules 1000 --seed 1 -o mixed.y

Profiles:
    expr     many precedence levels and operators, few statement kinds
    keyword  a command language: many keyword-introduced forms, most of them
             top-level commands and declarations, and a small expression
             language
    mixed    statements and declarations, and a full expression language
    decl     a schema or configuration language: declarations and commands
             whose parts are plain values rather than expressions

All expression operators carry %left, %right or %nonassoc and the dangling
else is settled by %prec, so the grammars are meant to be free of conflicts.
"""

import argparse
import random
import sys

SYLLABLES = [
    "ka", "ro", "mi", "tes", "lun", "var", "pol", "dri", "fen", "gor", "hal",
    "jun", "kex", "lor", "mab", "nix", "oph", "pra", "qui", "ras", "sol",
    "tur", "umb", "vex", "wyn", "yol", "zad", "bel", "cor", "dun", "eth",
    "fil", "gam", "hes", "ist", "jor", "kul", "mer", "nod", "orn", "pes",
]

# Words a generated name must never be: C keywords and names that a parser
# file or its skeleton defines.
RESERVED = {
    "AUTO", "BREAK", "CASE", "CHAR", "CONST", "CONTINUE", "DEFAULT", "DO",
    "DOUBLE", "ELSE", "ENUM", "EXTERN", "FLOAT", "FOR", "GOTO", "IF", "INT",
    "LONG", "REGISTER", "RETURN", "SHORT", "SIGNED", "SIZEOF", "STATIC",
    "STRUCT", "SWITCH", "TYPEDEF", "UNION", "UNSIGNED", "VOID", "VOLATILE",
    "WHILE", "EOF", "NULL",
}

# Fixed tokens of the language core, in the order they are declared.
CORE_TOKENS = [
    "ID", "NUM", "STR", "LOWER_THAN_ELSE", "ELSE", "IF", "WHILE", "RETURN",
    "FUNC", "VAR", "ARROW", "EXTENDS", "FROM", "WHERE", "GROUP", "BY",
    "HAVING", "ORDER", "ASC", "DESC", "AS", "JOIN", "ON", "IN", "CASE",
    "DEFAULT", "FINALLY", "PIPE", "T_INT", "T_REAL", "T_TEXT", "T_BOOL",
    "INC", "DEC", "UMINUS", "NEW",
]

# Classic operators of the first precedence levels (loosest first); the
# generator adds levels of named operators between them and the unary ones.
CLASSIC_LEVELS = [
    ("%right", ["'='", "PLUS_EQ", "MINUS_EQ", "STAR_EQ", "SLASH_EQ"]),
    ("%right", ["'?'", "':'"]),
    ("%left", ["OROR"]),
    ("%left", ["ANDAND"]),
    ("%left", ["'|'"]),
    ("%left", ["'^'"]),
    ("%left", ["'&'"]),
    ("%nonassoc", ["EQ", "NE"]),
    ("%nonassoc", ["'<'", "'>'", "LE", "GE"]),
    ("%left", ["SHL", "SHR"]),
    ("%left", ["'+'", "'-'"]),
    ("%left", ["'*'", "'/'", "'%'"]),
]

# A smaller operator set for languages whose size lies in their statements
# and declarations rather than in their expressions.
LIGHT_LEVELS = [
    ("%right", ["'='"]),
    ("%left", ["OROR"]),
    ("%left", ["ANDAND"]),
    ("%nonassoc", ["EQ", "NE"]),
    ("%nonassoc", ["'<'", "'>'"]),
    ("%left", ["'+'", "'-'"]),
    ("%left", ["'*'", "'/'"]),
]

TEMPLATES = [
    "cond", "loop", "foreach", "record", "query", "switch", "handlers",
    "assign", "simple", "enum", "pipeline", "options", "routine",
]

COMMANDS = ["record", "record", "enum", "options", "options", "routine",
            "query", "query", "handlers", "switch", "simple", "assign",
            "pipeline", "cond", "loop"]

PROFILES = {
    # name: (named operator levels per 1000 rules, minimum levels,
    #        operators per level, base levels, templates to draw from,
    #        whether statement kinds become top-level commands)
    "expr": (40, 12, 3, CLASSIC_LEVELS, ["cond", "loop", "simple", "assign"], False),
    "keyword": (1, 1, 2, LIGHT_LEVELS, COMMANDS, True),
    "mixed": (8, 4, 2, CLASSIC_LEVELS, TEMPLATES, False),
    "decl": (0, 0, 0, LIGHT_LEVELS, [t for t in COMMANDS if t not in ("cond", "loop")], True),
}

# Profiles whose forms take plain values (literals, names, lists of them)
# where the others take expressions: a schema or configuration language.
VALUE_PROFILES = {"decl"}
VALUE_WORDS = {"expr": "value", "expr_list": "value_list",
               "opt_expr": "opt_value", "opt_args": "opt_values"}


def count_positions(rhs):
    """Value-stack positions of a right-hand side: symbols and mid-rule
    actions, not counting a %prec clause."""
    count = 0
    depth = 0
    words = rhs.split()
    i = 0
    while i < len(words):
        word = words[i]
        if depth == 0 and word == "%prec":
            i += 2
            continue
        if word.startswith("{"):
            if depth == 0:
                count += 1
            depth += word.count("{") - word.count("}")
        elif depth > 0:
            depth += word.count("{") - word.count("}")
        else:
            count += 1
        i += 1
    return count


class Grammar:
    """Rules in the order they are written, grouped by left-hand side."""

    def __init__(self, rng):
        self.rng = rng
        self.order = []          # left-hand sides in order of first rule
        self.alts = {}           # lhs -> list of (rhs text, action text)
        self.tokens = list(CORE_TOKENS)
        self.token_set = set(CORE_TOKENS)
        self.names = set(n.upper() for n in CORE_TOKENS) | RESERVED
        self.values_only = False

    def add(self, lhs, *alternatives):
        if self.values_only:
            alternatives = [" ".join(VALUE_WORDS.get(w, w) for w in alt.split())
                            for alt in alternatives]
        if lhs not in self.alts:
            self.order.append(lhs)
            self.alts[lhs] = []
        for alt in alternatives:
            self.alts[lhs].append((alt, self.action_for(lhs, alt)))

    def rule_count(self):
        return sum(len(a) for a in self.alts.values())

    def token(self, name):
        if name not in self.token_set:
            self.token_set.add(name)
            self.tokens.append(name)
        return name

    def fresh_word(self, prefix=""):
        while True:
            word = "".join(self.rng.choice(SYLLABLES)
                           for _ in range(self.rng.choice((2, 2, 3))))
            name = (prefix + word).upper()
            if name not in self.names:
                self.names.add(name)
                return self.token(name)

    def action_for(self, lhs, rhs):
        """A cheap C action for about half of the rules, none for the rest."""
        positions = count_positions(rhs)
        draw = self.rng.random()
        if draw < 0.45 or "%prec" in rhs:
            return ""
        if draw < 0.55:
            return "{}"
        if positions == 0:
            return "{ $$ = %d; }" % self.rng.randrange(100)
        if positions == 1:
            return "{ $$ = $1; }"
        if draw < 0.8:
            op = self.rng.choice("+-^|&")
            return "{ $$ = ($1 %s $%d) & 0xffff; }" % (op, positions)
        return "{ bench_sum += $%d; }" % self.rng.randrange(1, positions + 1)


def build_core(g, levels):
    """The language every kind plugs into."""
    g.add("program", "unit_list")
    g.add("unit_list", "unit", "unit_list unit")
    g.add("unit", "stmt", "func_def")
    g.add("stmt",
          "IF '(' expr ')' stmt %prec LOWER_THAN_ELSE",
          "IF '(' expr ')' stmt ELSE stmt",
          "WHILE '(' expr ')' stmt",
          "RETURN opt_expr ';'",
          "block", "expr ';'", "var_decl", "';'")
    g.add("block", "'{' stmt_list '}'")
    g.add("stmt_list", "", "stmt_list stmt")
    g.add("var_decl", "VAR var_list ';'")
    g.add("var_list", "var_item", "var_list ',' var_item")
    g.add("var_item", "ID opt_annot opt_init")
    g.add("opt_annot", "", "':' type")
    g.add("opt_init", "", "'=' expr")
    g.add("type", "T_INT", "T_REAL", "T_TEXT", "T_BOOL", "ID",
          "type '[' ']'")
    g.add("func_def", "FUNC ID '(' opt_params ')' opt_ret block")
    g.add("opt_params", "", "param_list")
    g.add("param_list", "param", "param_list ',' param")
    g.add("param", "ID opt_annot")
    g.add("opt_ret", "", "ARROW type")
    g.add("opt_expr", "", "expr")
    g.add("expr_list", "expr", "expr_list ',' expr")
    g.add("opt_args", "", "expr_list")

    binary = []
    for assoc, ops in levels:
        for op in ops:
            if op not in ("'?'", "':'"):
                binary.append(op)
    alts = ["expr %s expr" % op for op in binary]
    if any("'?'" in ops for _, ops in levels):
        alts.append("expr '?' expr ':' expr")
    alts += [
        "'-' expr %prec UMINUS", "'!' expr", "'~' expr",
        "INC expr", "DEC expr", "expr INC", "expr DEC",
        "expr '(' opt_args ')'", "expr '[' expr ']'", "expr '.' ID",
        "NEW type '(' opt_args ')'",
        "'(' expr ')'", "'[' opt_args ']'", "ID", "NUM", "STR",
    ]
    g.add("expr", *alts)
    g.add("value", "NUM", "STR", "ID", "'-' NUM", "'[' opt_values ']'")
    g.add("value_list", "value", "value_list ',' value")
    g.add("opt_value", "", "value")
    g.add("opt_values", "", "value_list")


def build_levels(g, profile, target_rules):
    per_thousand, minimum, per_level, base = PROFILES[profile][:4]
    count = max(minimum, per_thousand * target_rules // 1000)
    levels = list(base)
    # Named operator levels go right below the additive level, so the usual
    # operators keep their usual binding.
    insert_at = [i for i, (_, ops) in enumerate(levels) if "'+'" in ops][0]
    for _ in range(count):
        assoc = g.rng.choice(("%left", "%left", "%left", "%right", "%nonassoc"))
        ops = [g.fresh_word("OP_") for _ in range(per_level)]
        levels.insert(insert_at, (assoc, ops))
        insert_at += 1
    for _, ops in levels:
        for op in ops:
            if not op.startswith("'"):
                g.token(op)
    return levels


def add_kind(g, k, template):
    """One keyword-introduced form; returns the alternatives for `where`."""
    kw = g.fresh_word()
    p = "k%d_" % k
    rng = g.rng
    if template == "cond":
        other = g.fresh_word("E_") if rng.random() < 0.3 else "ELSE"
        return "stmt", [
            "%s '(' expr ')' stmt %%prec LOWER_THAN_ELSE" % kw,
            "%s '(' expr ')' stmt %s stmt" % (kw, other)], [other]
    if template == "loop":
        if rng.random() < 0.3:
            # A mid-rule action: it becomes a generated empty rule.
            return "stmt", ["%s { bench_sum++; } '(' expr ')' stmt" % kw], []
        return "stmt", ["%s '(' expr ')' stmt" % kw]
    if template == "foreach":
        return "stmt", ["%s '(' ID IN expr ')' stmt" % kw]
    if template == "simple":
        return "stmt", [rng.choice(["%s ';'", "%s expr ';'",
                                    "%s opt_expr ';'", "%s expr_list ';'"]) % kw]
    if template == "assign":
        g.add(p + "targets", "ID", p + "targets ',' ID")
        return "stmt", ["%s %stargets '=' expr_list ';'" % (kw, p)]
    if template == "switch":
        g.add(p + "arms", p + "arm", p + "arms " + p + "arm")
        g.add(p + "arm", "CASE expr_list ':' stmt_list",
              "DEFAULT ':' stmt_list")
        return "stmt", ["%s '(' expr ')' '{' %sarms '}'" % (kw, p)]
    if template == "handlers":
        catch = g.fresh_word("C_")
        g.add(p + "handlers", p + "handler", p + "handlers " + p + "handler")
        g.add(p + "handler", "%s '(' ID opt_annot ')' block" % catch)
        g.add(p + "opt_final", "", "FINALLY block")
        return "stmt", ["%s block %shandlers %sopt_final" % (kw, p, p)]
    if template == "query":
        sel = g.fresh_word("F_") if rng.random() < 0.5 else "FROM"
        g.add(p + "sel", "'*'", p + "cols")
        g.add(p + "cols", p + "col", p + "cols ',' " + p + "col")
        g.add(p + "col", "expr", "expr AS ID")
        g.add(p + "refs", p + "ref", p + "refs ',' " + p + "ref",
              p + "refs JOIN " + p + "ref ON expr")
        g.add(p + "ref", "ID", "ID AS ID", "'(' expr ')' AS ID")
        g.add(p + "opt_where", "", "WHERE expr")
        parts = ["%s %ssel %s %srefs %sopt_where" % (kw, p, sel, p, p)]
        if rng.random() < 0.7:
            g.add(p + "opt_group", "", "GROUP BY expr_list",
                  "GROUP BY expr_list HAVING expr")
            parts.append(p + "opt_group")
        if rng.random() < 0.6:
            g.add(p + "opt_order", "", "ORDER BY " + p + "keys")
            g.add(p + "keys", p + "key", p + "keys ',' " + p + "key")
            g.add(p + "key", "expr", "expr ASC", "expr DESC")
            parts.append(p + "opt_order")
        return "stmt", [" ".join(parts) + " ';'"]
    if template == "enum":
        g.add(p + "items", p + "item", p + "items ',' " + p + "item")
        g.add(p + "item", "ID", "ID '=' expr")
        g.add(p + "opt_comma", "", "','")
        return "unit", ["%s ID '{' %sitems %sopt_comma '}'" % (kw, p, p)]
    if template == "pipeline":
        g.add(p + "stages", p + "stage", p + "stages PIPE " + p + "stage")
        g.add(p + "stage", "ID", "ID '(' opt_args ')'", "'[' expr ']'")
        return "stmt", ["%s %sstages ';'" % (kw, p)]
    if template == "options":
        flag = g.fresh_word("O_")
        g.add(p + "opts", "", p + "opts " + p + "opt")
        g.add(p + "opt", "ID '=' expr", flag, "%s '(' expr_list ')'" % flag)
        return "unit", ["%s ID %sopts ';'" % (kw, p)]
    if template == "routine":
        g.add(p + "opt_params", "", p + "params")
        g.add(p + "params", p + "param", p + "params ',' " + p + "param")
        g.add(p + "param", "ID opt_annot", "ID opt_annot '=' expr")
        g.add(p + "body", "block", "'=' expr ';'")
        return "unit", ["%s ID '(' %sopt_params ')' opt_ret %sbody" % (kw, p, p)]
    # record: a named aggregate with optional parameters, base and members
    member_kw = g.fresh_word("M_")
    g.add(p + "opt_params", "", "'(' " + p + "params ')'")
    g.add(p + "params", "ID", p + "params ',' ID")
    g.add(p + "opt_base", "", "EXTENDS " + p + "bases")
    g.add(p + "bases", "type", p + "bases ',' type")
    g.add(p + "members", "", p + "members " + p + "member")
    g.add(p + "member", "ID ':' type opt_init ';'",
          "%s ID '(' opt_params ')' opt_ret block" % member_kw)
    return "unit", ["%s ID %sopt_params %sopt_base '{' %smembers '}'"
                    % (kw, p, p, p)]


def generate(profile, target_rules, seed):
    rng = random.Random("%s:%d:%d" % (profile, seed, target_rules))
    g = Grammar(rng)
    levels = build_levels(g, profile, target_rules)
    build_core(g, levels)
    favoured = PROFILES[profile][4]
    commands = PROFILES[profile][5]
    extra_else = []
    k = 0
    while g.rule_count() < target_rules:
        template = rng.choice(favoured)
        g.values_only = profile in VALUE_PROFILES
        result = add_kind(g, k, template)
        where, alternatives = result[0], result[1]
        if commands and template not in ("cond", "loop", "foreach"):
            # A command language: the form starts a unit of its own, and
            # only conditionals and loops nest as statements.
            where = "unit"
        if len(result) > 2:
            extra_else += [t for t in result[2] if t != "ELSE"]
        g.add(where, *alternatives)
        g.values_only = False
        k += 1
    return g, levels, extra_else, k


def render(g, levels, extra_else, kinds, profile, seed, target_rules):
    out = []
    binary = sum(len(ops) for _, ops in levels)
    out.append("/* Generated by bench/gen_grammar.py: profile %s, seed %d, "
               "target %d rules; %d rules, %d kinds, %d operators in %d "
               "levels. */" % (profile, seed, target_rules, g.rule_count(),
                               kinds, binary, len(levels)))
    out.append("%{")
    out.append("unsigned long bench_sum;")
    out.append("int yylex(void);")
    out.append("void yyerror(const char *);")
    out.append("%}")
    named = [t for t in g.tokens]
    for i in range(0, len(named), 8):
        out.append("%token " + " ".join(named[i:i + 8]))
    out.append("%nonassoc LOWER_THAN_ELSE")
    out.append("%nonassoc " + " ".join(["ELSE"] + extra_else))
    for assoc, ops in levels:
        out.append("%s %s" % (assoc, " ".join(ops)))
    out.append("%right UMINUS '!' '~' INC DEC")
    out.append("%left '(' '[' '.'")
    out.append("%start program")
    out.append("%%")
    for lhs in g.order:
        alts = g.alts[lhs]
        for i, (rhs, action) in enumerate(alts):
            lead = "%s\t:" % lhs if i == 0 else "\t|"
            body = rhs if rhs else "/* empty */"
            out.append(("%s %s %s" % (lead, body, action)).rstrip())
        out.append("\t;")
    out.append("%%")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--profile", choices=sorted(PROFILES), default="mixed")
    ap.add_argument("--rules", type=int, default=1000,
                    help="approximate number of rules (at least)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-o", "--output", help="output file (default: stdout)")
    args = ap.parse_args()
    g, levels, extra_else, kinds = generate(args.profile, args.rules, args.seed)
    text = render(g, levels, extra_else, kinds, args.profile, args.seed,
                  args.rules)
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
