#!/usr/bin/env python3
"""Generated parsers inside the programs their grammars are written for.

    run_forms.py QUARN SKELETON_DIR [--part K/N] [NAME ...]

Each form below is a grammar in the shape real programs give it (how its
C text declares yyerror and yylex, what its trailing text declares, a
header it includes, a value type of its own, other C files that share the
parser's variables) together with the runs of the program. Every form is
generated, compiled with gcc and clang in each C standard its text is
written in and with g++ and clang++ as C++17, with -Wall -Wextra -pedantic
-Werror, linked with its other files and run, as run_parsers.py does for the .runs fixtures. NAME
selects forms by a part of their name; --part K/N runs every Nth form
from the Kth on (counting from 0), so that the forms run in parallel.
"""

import os
import re
import sys
import tempfile

import dialect_forms
import run_parsers
from run_parsers import Failure

ALL_STANDARDS = ["c89", "c99", "c11", "c17", "c2x"]
# The parser file and the forms' C text compile as C++ too.
CXX_COMPILERS = ["g++", "clang++"]

# A sum per line: "1+2" prints 3. Its C pieces come from the form.
GRAMMAR = r"""%%{
#include <stdio.h>
%(prologue)s
%%}
%(declarations)s
%%token NUM
%%%%
input   : /* empty */
        | input line
        ;
line    : '\n'
        | expr '\n'       { printf("%%d\n", $1); }
        | error '\n'      { yyerrok; }
        ;
expr    : NUM
        | expr '+' NUM    { $$ = $1 + $3; }
        ;
%%%%
%(epilogue)s
"""

LEXER = r"""%(storage)sint yylex(%(parameters)s)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c == EOF)
    return 0;
  if (c >= '0' && c <= '9') {
    %(value)s = c - '0';
    return NUM;
  }
  return c;
}
"""


def lexer(storage="", parameters="void", value="yylval"):
    return LEXER % {"storage": storage, "parameters": parameters, "value": value}


def yyerror(head, result=""):
    return "%s\n{\n  printf(\"error: %%s\\n\", message);\n%s}\n" % (head, result)


VARIADIC_YYERROR = r"""%s
{
  va_list arguments;

  va_start(arguments, message);
  printf("error: ");
  vprintf(message, arguments);
  printf("\n");
  va_end(arguments);
  return 0;
}
"""

MAIN = "int main(void)\n{\n  return yyparse();\n}\n"

# yyerror as grammars written for byacc define it: the message is s.
BYACC_YYERROR = "static void YYERROR_DECL()\n{\n  printf(\"error: %s\\n\", s);\n}\n"

SUM_RUNS = [
    ("1+2\n", "3\n"),
    ("1+\n4\n", "error: syntax error\n4\n"),
]


# A quotient of two digits, with the value type the form gives it.
QUOTIENT_GRAMMAR = r"""%{
#include <stdio.h>
%(value type)s
%}
%token NUM
%%
top     : NUM NUM         { printf("%g\n", $1 / $2); }
        ;
%%
static int yylex(void)
{
  int c = getchar();
  if (c >= '0' && c <= '9') {
    yylval = c - '0';
    return NUM;
  }
  return 0;
}

static void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  return yyparse();
}
"""


def form(name, prologue="", epilogue="", declarations="", options=(), files=None,
         cflags=(), runs=SUM_RUNS, standards=ALL_STANDARDS, grammar=None, grammar_name="g.y",
         output=None, checks=()):
    if grammar is None:
        grammar = GRAMMAR % {"prologue": prologue, "declarations": declarations,
                             "epilogue": epilogue}
    return {"name": name, "grammar": grammar, "options": list(options), "files": files or {},
            "cflags": list(cflags), "runs": runs, "standards": standards,
            "grammar_name": grammar_name, "output": output, "checks": list(checks)}


FORMS = [
    # yyerror and yylex as grammars declare them: in the %{ %} text, or
    # only by their definition after the second %%.
    form("yyerror(char *) declared",
         prologue="int yylex(void);\nvoid yyerror(char *);",
         epilogue=lexer() + yyerror("void yyerror(char *message)") + MAIN),
    form("variadic int yyerror declared",
         prologue="#include <stdarg.h>\nint yylex(void);\nint yyerror(const char *, ...);",
         epilogue=lexer() + VARIADIC_YYERROR % "int yyerror(const char *message, ...)" + MAIN),
    form("static variadic void yyerror declared",
         prologue="#include <stdarg.h>\nstatic int yylex(void);\n"
                  "static void yyerror(const char *, ...);",
         epilogue=lexer("static ") +
         VARIADIC_YYERROR.replace("  return 0;\n", "") %
         "static void yyerror(const char *message, ...)" + MAIN),
    form("static int yyerror and static yylex declared",
         prologue="static int yylex(void);\nstatic int yyerror(const char *);",
         epilogue=lexer("static ") +
         yyerror("static int yyerror(const char *message)", "  return 0;\n") + MAIN),
    form("extern int yyerror declared",
         prologue="extern int yylex(void);\nextern int yyerror(const char *);",
         epilogue=lexer() + yyerror("int yyerror(const char *message)", "  return 0;\n") + MAIN),
    form("only definitions after the second %%",
         epilogue=lexer("static ") + yyerror("static void yyerror(char *message)") + MAIN),
    form("only non-static definitions after the second %%",
         epilogue=lexer() + yyerror("int yyerror(const char *message)", "  return 0;\n") + MAIN),
    form("yyerror a function-like macro",
         prologue="int yylex(void);\nstatic void report(const char *, int);\n"
                  "#define yyerror(message) report(message, 1)",
         epilogue=lexer() + "static void report(const char *message, int level)\n{\n"
                  "  printf(\"error: %s\\n\", level ? message : \"\");\n}\n" + MAIN),
    # Declarations the scan does not see, in a header of the program: the
    # macros turn the parser's own declarations off.
    form("declared in a header, the macros set",
         prologue='#include "errors.h"\n#define YYERROR_DECLARED 1\n#define YYLEX_DECLARED 1',
         epilogue=MAIN,
         files={"errors.h": "void yyerror(char *);\nlong yylex(void);\n",
                "errors.c": '#include <stdio.h>\n#include "g.h"\n' +
                lexer().replace("int yylex", "long yylex") +
                yyerror("void yyerror(char *message)")},
         options=["-d"]),
    # Declared only in headers that the grammar's C text includes, in forms
    # that differ from the parser's own: quarn reads the headers, found
    # beside the grammar (not in the current directory) or through -I, and
    # the headers they include; one it cannot find is passed over.
    form("int variadic yyerror declared in a header beside the grammar",
         grammar_name="src/g.y", output="src/g.c",
         prologue='#include "errors.h"\n#if 0\n#include "nowhere.h"\n#endif',
         files={"src/errors.h": "int yyerror(const char *message, ...);\n",
                "errors.c": '#include <stdarg.h>\n#include <stdio.h>\n#include "src/errors.h"\n' +
                VARIADIC_YYERROR % "int yyerror(const char *message, ...)"},
         epilogue=lexer() + MAIN),
    form("yyerror declared in a header that a %code block includes",
         declarations='%code {\n#include "errors.h"\n}',
         files={"errors.h": "int yyerror(const char *message, ...);\n",
                "errors.c": '#include <stdarg.h>\n#include <stdio.h>\n#include "errors.h"\n' +
                VARIADIC_YYERROR % "int yyerror(const char *message, ...)"},
         epilogue=lexer() + MAIN),
    form("yyerror with the parse parameters in a header that an -I header includes",
         declarations="%parse-param { int base }",
         prologue='#include "errors.h"',
         options=["-I", "include"], cflags=["-Iinclude"],
         files={"include/errors.h": '#ifndef ERRORS_H\n#define ERRORS_H\n'
                                    '#include "more/report.h"\n#endif\n',
                "include/more/report.h": "int yyerror(int base, const char *message);\n",
                "errors.c": '#include <stdio.h>\n#include "errors.h"\n'
                            "int yyerror(int base, const char *message)\n{\n"
                            "  printf(\"error %d: %s\\n\", base, message);\n  return 0;\n}\n"},
         epilogue=lexer() + MAIN.replace("yyparse()", "yyparse(7)"),
         runs=[("1+2\n", "3\n"), ("1+\n4\n", "error 7: syntax error\n4\n")]),
    # Neither declared: the parser's prototypes serve the calls.
    form("declared nowhere, defined in another file",
         epilogue=MAIN,
         files={"lexer.c": '#include <stdio.h>\n#include "g.h"\n' + lexer() +
                yyerror("void yyerror(const char *message)")},
         options=["-d"]),
    form("pure yylex defined static after the second %%",
         declarations="%pure_parser",
         epilogue=lexer("static ", "YYSTYPE *value", "*value") +
         yyerror("static void yyerror(const char *message)") + MAIN),
    form("-P makes the parser pure",
         options=["-P"],
         epilogue=lexer("static ", "YYSTYPE *value", "*value") +
         yyerror("static void yyerror(const char *message)") + MAIN),
    form("pure yylex with locations declared",
         grammar=(GRAMMAR.replace('printf("%%d\\n", $1);', 'printf("%%d at %%d\\n", $1, @1.first_line);')
                  % {"declarations": "%pure_parser",
                     "prologue": "#define YYSTYPE int\n#define YYLTYPE struct place\n"
                                 "struct place { int first_line, first_column, last_line, "
                                 "last_column; };\n"
                                 "static int yylex(YYSTYPE *, YYLTYPE *);\n"
                                 "static void yyerror(char *);",
                     "epilogue": lexer("static ", "YYSTYPE *value, YYLTYPE *where", "*value")
                     .replace("  int c;\n", "  int c;\n\n  (void) where;\n") +
                     yyerror("static void yyerror(char *message)") + MAIN}),
         runs=[("1+2\n", "3 at 1\n"), ("1+\n4\n", "error: syntax error\n4 at 1\n")]),

    # %lex-param: the parser's prototype of yylex has the parameters, and
    # gives way to a definition after the second %% as the plain one does.
    form("%lex-param yylex defined static after the second %%",
         declarations="%parse-param { int base }\n%lex-param { int base }",
         epilogue=lexer("static ", "int base", "yylval")
         .replace("  int c;\n", "  int c;\n\n  (void) base;\n") +
         yyerror("static void yyerror(int base, const char *message)")
         .replace("{\n", "{\n  (void) base;\n", 1) +
         MAIN.replace("yyparse()", "yyparse(0)")),
    form("%lex-param yylex declared nowhere, defined in another file",
         declarations="%parse-param { int base }\n%lex-param { int base }",
         epilogue=MAIN.replace("yyparse()", "yyparse(0)"),
         files={"lexer.c": '#include <stdio.h>\n#include "g.h"\n' +
                lexer("", "int base", "yylval")
                .replace("  int c;\n", "  int c;\n\n  (void) base;\n") +
                yyerror("void yyerror(int base, const char *message)")
                .replace("{\n", "{\n  (void) base;\n", 1)},
         options=["-d"]),

    # Grammars written for byacc declare and call yylex and yyerror with
    # its macros, which the parser defines for them.
    form("byacc macros declare yylex and yyerror",
         prologue="static int YYLEX_DECL();\nstatic void YYERROR_DECL();\nint YYPARSE_DECL();",
         epilogue=lexer("static ").replace("yylex(void)", "YYLEX_DECL()") + BYACC_YYERROR + MAIN),
    form("byacc macros only after the second %%",
         epilogue=lexer("static ").replace("yylex(void)", "YYLEX_DECL()") + BYACC_YYERROR + MAIN),
    form("YYERROR_CALL in an action, nothing else of byacc's",
         grammar=GRAMMAR.replace("{ yyerrok; }", '{ yyerrok; YYERROR_CALL("again"); }') %
         {"prologue": "", "declarations": "",
          "epilogue": lexer("static ") + yyerror("static void yyerror(const char *message)") + MAIN},
         runs=[("1+2\n", "3\n"), ("1+\n4\n", "error: syntax error\nerror: again\n4\n")]),
    form("byacc macros in a pure parser with parameters and locations",
         declarations="%pure-parser\n%locations\n%parse-param { int base }\n%lex-param { int base }\n"
                      "%{\nstatic int YYLEX_DECL();\nstatic void YYERROR_DECL();\n%}",
         prologue="#define YYSTYPE int",
         epilogue=lexer("static ", "", "*yylval").replace("yylex()", "YYLEX_DECL()")
         .replace("  int c;\n", "  int c;\n\n  (void) base;\n  (void) yylloc;\n") +
         BYACC_YYERROR.replace("{\n", "{\n  (void) base;\n  (void) yylloc;\n", 1) +
         MAIN.replace("yyparse()", "yyparse(0)")),
    # The code of %destructor, %printer and %initial-action in the parser,
    # in C and in C++.
    form("destructor, printer and initial action",
         declarations='%destructor { printf("drop %d\\n", $$); } NUM\n'
                      '%printer { fprintf(yyo, "%d", $$); } NUM\n%initial-action { $$ = 0; }',
         prologue="int yylex(void);\nvoid yyerror(const char *);",
         epilogue=lexer() + yyerror("void yyerror(const char *message)") + MAIN,
         options=["-t"],
         runs=[("1+2\n", "3\n"), ("1 2\n3\n", "error: syntax error\ndrop 2\n3\n")]),
    # A grammar's own definition of one of them wins; the others are still
    # defined for it.
    form("byacc macro defined by the grammar",
         prologue="#define YYERROR_DECL() yyerror(const char *text)\n"
                  "static int YYLEX_DECL();\nstatic void YYERROR_DECL();",
         epilogue=lexer("static ").replace("yylex(void)", "YYLEX_DECL()") +
         BYACC_YYERROR.replace("s);", "text);") + MAIN),

    # The trailing text declares what the actions use, as hoc's does.
    form("actions use what the trailing text declares",
         grammar=r"""%{
#include <stdio.h>
%}
%token NUM
%%
input   : /* empty */
        | input NUM       { total += $2; note(); }
        ;
%%
static int total;
static int notes;

static void note(void)
{
  ++notes;
}

static int yylex(void)
{
  int c = getchar();
  if (c >= '0' && c <= '9') {
    yylval = c - '0';
    return NUM;
  }
  return 0;
}

static void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  int status = yyparse();
  printf("%d in %d\n", total, notes);
  return status;
}
""", runs=[("123", "6 in 3\n")]),

    # Directives back to the parser file: a macro expanded at the
    # skeleton's call of yyerror reports where the call stands, and the
    # trailing text reports its own place in the grammar. File names with
    # quotes and backslashes stay valid C.
    form("line directives point at the parser and the grammar",
         grammar_name='we"ird\\name.y', output='p"q.c', options=["-o", 'p"q.c'],
         prologue="int yylex(void);\nstatic void report(const char *, const char *, int);\n"
                  "#define yyerror(message) report(message, __FILE__, __LINE__)",
         epilogue=lexer() + "static void report(const char *message, const char *file, "
                  "int line)\n{\n  printf(\"%s at %s:%d\\n\", message, file, line);\n}\n" +
                  "int main(void)\n{\n  printf(\"%s:%d\\n\", __FILE__, __LINE__);\n"
                  "  return yyparse();\n}\n",
         runs=[], checks=["line numbers"]),

    # The header: included by the grammar's own C text and twice by the
    # lexer, which uses yylval and yylloc through it.
    form("header included by the parser and twice by the lexer",
         grammar=r"""%{
#include <stdio.h>
#include "g.h"
int yylex(void);
void yyerror(const char *);
%}
%union { int number; const char *text; }
%token <number> NUM
%type <number> expr
%%
input   : /* empty */
        | input expr '\n' { printf("%d from line %d\n", $2, @2.first_line); }
        ;
expr    : NUM
        | expr '+' NUM    { $$ = $1 + $3; }
        ;
%%
void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  return yyparse();
}
""", options=["-d"], files={"lexer.c": r"""#include <stdio.h>
#include "g.h"
#include "g.h"
static int line = 1;
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  yylloc.first_line = line;
  if (c == '\n')
    ++line;
  if (c == EOF)
    return 0;
  if (c >= '0' && c <= '9') {
    yylval.number = c - '0';
    return NUM;
  }
  return c;
}
"""}, runs=[("1+2\n4\n", "3 from line 1\n4 from line 2\n")]),

    # A typedef of YYSTYPE is the value type, also for a lexer that
    # includes the header after the same typedef; so is a macro.
    form("typedef double YYSTYPE",
         grammar=r"""%{
#include <stdio.h>
typedef double YYSTYPE;
int yylex(void);
void yyerror(const char *);
%}
%token NUM
%%
top     : NUM NUM         { printf("%g\n", $1 / $2); }
        ;
%%
void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  return yyparse();
}
""", options=["-d"], files={"lexer.c": r"""#include <stdio.h>
typedef double YYSTYPE;
#include "g.h"
int yylex(void)
{
  int c = getchar();
  if (c >= '0' && c <= '9') {
    yylval = c - '0';
    return NUM;
  }
  return 0;
}
"""}, runs=[("52", "2.5\n")]),
    form("typedef of YYSTYPE in a header, with YYSTYPE_IS_DECLARED",
         grammar=QUOTIENT_GRAMMAR.replace("%(value type)s", '#include "value.h"'),
         files={"value.h": "typedef double YYSTYPE;\n#define YYSTYPE_IS_DECLARED 1\n"},
         runs=[("52", "2.5\n")]),
    form("#define YYSTYPE double",
         grammar=QUOTIENT_GRAMMAR.replace("%(value type)s", "#define YYSTYPE double"),
         runs=[("52", "2.5\n")]),

    # YYDEBUG as a value: -t makes it 1 for the program's own #if, and 0
    # leaves the trace out.
    form("-t defines YYDEBUG as 1",
         options=["-t"],
         prologue="int yylex(void);\nvoid yyerror(const char *);",
         epilogue=lexer() + yyerror("void yyerror(const char *message)") +
         "#if YYDEBUG\n#define TRACED 1\n#else\n#define TRACED 0\n#endif\n"
         "int main(void)\n{\n  printf(\"traced %d\\n\", TRACED);\n  return yyparse();\n}\n",
         runs=[("1\n", "traced 1\n1\n")]),
    form("-DYYDEBUG=0 leaves the trace out",
         cflags=["-DYYDEBUG=0"],
         prologue="int yylex(void);\nvoid yyerror(const char *);",
         epilogue=lexer() + yyerror("void yyerror(const char *message)") +
         "int main(void)\n{\n#ifdef YYDEBUG\n  yydebug = 1;\n#endif\n  return yyparse();\n}\n",
         runs=[("1\n", "1\n")]),
    form("-DYYDEBUG=0 wins over -t, silently",
         options=["-t"], cflags=["-DYYDEBUG=0"],
         prologue="int yylex(void);\nvoid yyerror(const char *);",
         epilogue=lexer() + yyerror("void yyerror(const char *message)") +
         "int main(void)\n{\n#ifdef YYDEBUG\n  yydebug = 1;\n#endif\n  return yyparse();\n}\n",
         runs=[("1\n", "1\n")]),
    form("-DYYDEBUG=1 traces",
         cflags=["-DYYDEBUG=1"],
         prologue="int yylex(void);\nvoid yyerror(const char *);",
         epilogue=lexer() + yyerror("void yyerror(const char *message)") +
         "int main(void)\n{\n  yydebug = 1;\n  return yyparse();\n}\n",
         runs=[("", "", "Starting parse\nEntering state 0\n...")]),

    # -o in another directory: the header goes beside the parser, under
    # the base name cut to 8 characters after the last '/'.
    form("header beside a parser in another directory",
         options=["-d", "-o", "out/dir/grammar_parser.c"], output="out/dir/grammar_parser.c",
         epilogue=MAIN,
         files={"lexer.c": '#include <stdio.h>\n#include "out/dir/grammar_.h"\n' + lexer() +
                yyerror("void yyerror(const char *message)")}),

    # yyval beside yylval in the classic interface: other files assign it;
    # the pure interface keeps it inside yyparse.
    form("yyval assigned from another file",
         grammar=r"""%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *);
void answer(void);
%}
%token NUM
%%
top     : value           { printf("%d\n", $1); }
        ;
value   : NUM             { answer(); }
        ;
%%
int main(void)
{
  return yyparse();
}
""", options=["-d"], files={"other.c": r"""#include <stdio.h>
#include "g.h"
extern YYSTYPE yyval;
void answer(void)
{
  yyval = 42;
}
int yylex(void)
{
  static int done;
  return done++ ? 0 : NUM;
}
void yyerror(const char *message)
{
  printf("error: %s\n", message);
}
"""}, runs=[("", "42\n")]),
    form("a pure parser leaves the name yyval to the program",
         declarations="%pure_parser",
         epilogue=lexer("static ", "YYSTYPE *value", "*value") +
         yyerror("static void yyerror(const char *message)") + MAIN,
         files={"other.c": "int yyval = 7;\nint yylval = 8;\n"}),

]

# The forms of the newer dialect's declarations.
FORMS += dialect_forms.forms(form)

# Lines whose place the "line numbers" check reads from the files.
MAIN_MARK = 'printf("%s:%d\\n", __FILE__, __LINE__);'


def line_of(text, mark, start=0):
    position = text.index(mark, start)
    return text.count("\n", 0, position) + 1


def run_form(quarn, skeletons, entry, workdir):
    output = entry["output"] or "g.c"
    os.makedirs(os.path.join(workdir, os.path.dirname(output)), exist_ok=True)
    grammar_path = os.path.join(workdir, entry["grammar_name"])
    os.makedirs(os.path.dirname(grammar_path), exist_ok=True)
    with open(grammar_path, "w") as f:
        f.write(entry["grammar"])
    # The program's other files are there before quarn runs: it reads the
    # headers that the grammar includes.
    parser = os.path.join(workdir, output)
    sources = [parser]
    for name, text in entry["files"].items():
        path = os.path.join(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        if name.endswith(".c"):
            sources.append(path)
    result = run_parsers.run([quarn] + run_parsers.MODE_OPTIONS + entry["options"] +
                             [entry["grammar_name"]], workdir,
                             env=run_parsers.quarn_env(skeletons))
    if result.returncode != 0 or result.stderr:
        raise Failure("quarn: status %d\n%s" % (result.returncode, result.stderr))
    with open(parser, encoding="latin-1") as f:
        parser_text = f.read()
    run_parsers.check_directives(parser_text, output)
    builds = 0
    variants = [(cc, ["-std=" + std]) for cc in run_parsers.COMPILERS for std in entry["standards"]]
    variants += [(cxx, ["-x", "c++", "-std=c++17"]) for cxx in CXX_COMPILERS]
    for cc, language in variants:
        std = language[-1][5:]
        binary = os.path.join(workdir, "program-%s-%s" % (cc, std))
        cmd = ([cc] + language + run_parsers.WARNINGS + entry["cflags"] +
               ["-I", workdir, "-o", binary] + sources)
        result = run_parsers.run(cmd, workdir)
        if result.returncode != 0 or result.stderr:
            raise Failure("%s -std=%s:\n%s" % (cc, std, result.stderr))
        if "line numbers" in entry["checks"]:
            check_places(binary, workdir, entry, parser_text)
        for run in entry["runs"]:
            stdin, stdout = run[0], run[1]
            stderr = run[2] if len(run) > 2 else ""
            got = run_parsers.run([binary], workdir, stdin)
            # A stderr ending in "..." is a beginning.
            stderr_ok = (got.stderr.startswith(stderr[:-3]) if stderr.endswith("...")
                         else got.stderr == stderr)
            if got.stdout != stdout or got.returncode != 0 or not stderr_ok:
                raise Failure("%s %s, input %r: stdout %r (expected %r), stderr %r "
                              "(expected %r), status %d" % (
                                  cc, std, stdin, got.stdout, stdout, got.stderr,
                                  stderr, got.returncode))
        builds += 1
    return builds


def check_places(binary, workdir, entry, parser_text):
    """The trailing text's __FILE__ and __LINE__ are the grammar's; the
    skeleton's call of yyerror is in the parser file, at a line that calls
    it there."""
    got = run_parsers.run([binary], workdir, "+\n")
    match = re.fullmatch(r'(.*):(\d+)\nsyntax error at (.*):(\d+)\n', got.stdout)
    if not match:
        raise Failure("places: %r" % got.stdout)
    grammar_file, grammar_line, parser_file, parser_line = match.groups()
    if grammar_file != entry["grammar_name"] or int(grammar_line) != line_of(entry["grammar"],
                                                                           MAIN_MARK):
        raise Failure("the trailing text is placed at %s:%s" % (grammar_file, grammar_line))
    lines = parser_text.split("\n")
    if parser_file != entry["output"] or not re.search(r"\b(yyerror|YYREPORT_SYNTAX_ERROR)\(",
                                                       lines[int(parser_line) - 1]):
        raise Failure("the call of yyerror is placed at %s:%s" % (parser_file, parser_line))


def main():
    quarn, skeletons = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chosen = sys.argv[3:]
    # --direct: every form with its parser written as code.
    if chosen[:1] == ["--direct"]:
        run_parsers.MODE_OPTIONS.append("--direct")
        chosen = chosen[1:]
    part, parts = 0, 1
    if chosen[:1] == ["--part"]:
        part, parts = map(int, chosen[1].split("/"))
        chosen = chosen[2:]
    failed = ran = 0
    for index, entry in enumerate(FORMS):
        if index % parts != part or (chosen and not any(c in entry["name"] for c in chosen)):
            continue
        ran += 1
        with tempfile.TemporaryDirectory(prefix="quarn-forms-") as workdir:
            try:
                builds = run_form(quarn, skeletons, entry, workdir)
                print("ok   %s (%d builds)" % (entry["name"], builds))
            except Failure as failure:
                print("FAIL %s: %s" % (entry["name"], failure))
                failed += 1
    if not ran:
        print("no form selected")
    sys.exit(1 if failed or not ran else 0)


if __name__ == "__main__":
    main()
