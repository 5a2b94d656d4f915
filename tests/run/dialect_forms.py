"""The forms of run_forms.py for the declarations of the newer yacc
dialect: %code in its places, %define, %param, line comments and a
reentrant parser as grammars for newer yaccs write it. Each is a grammar
with its other files and runs, compiled and run by run_forms.py."""


def forms(form):
    return [
    # %code in each of its places, each needed there: top before the
    # prologue that tests for it, requires before the union that uses its
    # type (though written after the %union), provides after the value
    # type it names, the unqualified block after all of them and in the
    # parser file only (the lexer, which includes the header, would get a
    # second definition of value_total otherwise).
    form("%code top, requires, provides and plain in the parser and the header",
         grammar=r"""%code top {
#define TOP_CAME_FIRST 1
}
%{
#include <stdio.h>
#ifndef TOP_CAME_FIRST
#error "the %code top text is not first"
#endif
int yylex(void);
void yyerror(const char *);
%}
%union { struct sum_value sum; }
%code requires {
struct sum_value { int total; };
}
%code provides {
int value_total(YYSTYPE v);
}
%code {
int value_total(YYSTYPE v) { return v.sum.total; }
}
%token <sum> NUM
%type <sum> expr
%%
input   : /* empty */
        | input expr '\n'   { YYSTYPE v; v.sum = $2; printf("%d\n", value_total(v)); }
        ;
expr    : NUM
        | expr '+' NUM      { $$.total = $1.total + $3.total; }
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
int yylex(void)
{
  int c = getchar();
  if (c == EOF)
    return 0;
  if (c >= '0' && c <= '9') {
    yylval.sum.total = c - '0';
    if (value_total(yylval) != c - '0')
      return 0;
    return NUM;
  }
  return c;
}
"""}, runs=[("1+2\n4\n", "3\n4\n")]),

    # Line comments as grammars written for newer yaccs hold them, in
    # every place: the declarations, the rules, the actions, the %{ %}
    # text and the trailing text, with quotes and braces inside them that
    # must not start a string or end a block. The C text's own comments
    # need C99 or later.
    form("// comments with quotes and braces in every place",
         grammar=r"""// the grammar's first line: it's a comment
%{
#include <stdio.h>
// yylex's and yyerror's declarations, don't lose them
int yylex(void);
void yyerror(const char *);
%}
%union {
  int number; // the value's "number" member
}
%token <number> NUM // a digit's value, e.g. '7'
%type <number> expr
%%
input   : /* empty */
        | input expr '\n'   { printf("%d\n", $2); } // it's printed
        ;                   // that's all of input
expr    : NUM               { $$ = $1; // a '}' or a "}" in here is no end
                            }
        | expr '+' NUM      { $$ = $1 + $3; }
        ;
%%
// the trailing text's comment: it's C too
void yyerror(const char *message)
{
  printf("error: %s\n", message); // the message's text
}

int main(void)
{
  return yyparse();
}
""", options=["-d"], standards=["c99", "c11", "c17", "c2x"], files={"lexer.c": r"""#include <stdio.h>
#include "g.h"
int yylex(void)
{
  int c = getchar();
  if (c == EOF)
    return 0;
  if (c >= '0' && c <= '9') {
    yylval.number = c - '0';
    return NUM;
  }
  return c;
}
"""}, runs=[("1+2\n4\n", "3\n4\n")]),

    # A reentrant parser as grammars for newer yaccs write it: %define
    # api.pure full with %locations and one %param for yylex and yyparse,
    # the scanner type declared in %code requires and the functions in
    # %code provides, and the end of input named in the start rule. The
    # messages call the end of input and NUM by the aliases that the grammar
    # gives them.
    form("reentrant grammar with %param, %code and a named end of input",
         grammar=r"""%define api.pure full
%define parse.error verbose
%locations
%param { struct scanner *scanner }
%code requires {
struct scanner;
}
%code provides {
int yylex(YYSTYPE *lvalp, YYLTYPE *llocp, struct scanner *scanner);
void yyerror(YYLTYPE *llocp, struct scanner *scanner, const char *message);
}
%code {
#include <stdio.h>
struct scanner { int column; int sums; };
}
%union { int number; }
%token <number> NUM "number"
%token END 0 "end of file"
%left '+'
%type <number> expr
%%
input   : expr END          { printf("%d\n", $1); ++scanner->sums; }
        ;
expr    : NUM
        | expr '+' expr     { $$ = $1 + $3; }
        ;
%%
int yylex(YYSTYPE *lvalp, YYLTYPE *llocp, struct scanner *scanner)
{
  int c = getchar();
  llocp->first_line = llocp->last_line = 1;
  llocp->first_column = ++scanner->column;
  llocp->last_column = scanner->column;
  if (c >= '0' && c <= '9') {
    lvalp->number = c - '0';
    return NUM;
  }
  return c == EOF || c == '\n' ? END : c;
}

void yyerror(YYLTYPE *llocp, struct scanner *scanner, const char *message)
{
  printf("%d.%d: %s (%d sums)\n", llocp->first_line, llocp->first_column, message, scanner->sums);
}

int main(void)
{
  struct scanner scanner = { 0, 0 };
  printf("status %d\n", yyparse(&scanner));
  return 0;
}
""", runs=[("1+2\n", "3\nstatus 0\n"),
                ("1+\n", "1.3: syntax error, unexpected end of file, expecting number (0 sums)\nstatus 1\n"),
                ("1 2\n", "1.2: syntax error, unexpected ' ', expecting end of file or '+' (0 sums)\n"
                 "status 1\n")]),

    # api.prefix as grammars use it: the prefix's own type names, in
    # %code provides (so in the parser file and in the header) and in the
    # lexer, and a location type given under the prefix's name.
    form("api.prefix: the prefixed value and location types in both files",
         grammar=r"""%define api.prefix {calc_}
%define api.pure full
%define parse.error verbose
%locations
%code requires {
typedef struct calc_span { int first_line, first_column, last_line, last_column; } CALC_LTYPE;
#define CALC_LTYPE_IS_DECLARED 1
}
%code provides {
int calc_lex(CALC_STYPE *value, CALC_LTYPE *where);
void calc_error(CALC_LTYPE *where, const char *message);
}
%{
#include <stdio.h>
%}
%union { int number; }
%token <number> NUM
%type <number> expr
%left '+'
%%
top     : expr              { printf("%d at %d-%d\n", $1, @1.first_column, @1.last_column); }
        ;
expr    : NUM
        | expr '+' expr     { $$ = $1 + $3; }
        ;
%%
void calc_error(CALC_LTYPE *where, const char *message)
{
  struct calc_span *span = where;
  printf("%d: %s\n", span->first_column, message);
}

int main(void)
{
  printf("status %d\n", calc_parse());
  return 0;
}
""", options=["-d"], files={"lexer.c": r"""#include <stdio.h>
#include "g.h"
static int column;
int calc_lex(CALC_STYPE *value, CALC_LTYPE *where)
{
  int c = getchar();
  struct calc_span *span = where;
  span->first_line = span->last_line = 1;
  span->first_column = span->last_column = ++column;
  if (c >= '0' && c <= '9') {
    value->number = c - '0';
    return NUM;
  }
  return c == EOF || c == '\n' ? 0 : c;
}
"""}, runs=[("1+2\n", "3 at 1-3\nstatus 0\n"),
                ("1+\n", "3: syntax error, unexpected end of input, expecting NUM\nstatus 1\n")]),

    # The same with a value type given by %define, and the grammar's
    # declarations in an order of their own (api.prefix last).
    form("api.prefix after %code provides that names the prefixed api.value.type",
         grammar=r"""%code provides {
int pq_lex(PQ_STYPE *value);
void pq_error(const char *message);
}
%code top {
#include <stdio.h>
}
%token NUM
%left '+'
%define api.value.type {long}
%define api.pure
%define api.prefix {pq_}
%%
top     : expr              { printf("%ld\n", $1); }
        ;
expr    : NUM
        | expr '+' expr     { $$ = $1 + $3; }
        ;
%%
void pq_error(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  printf("status %d\n", pq_parse());
  return 0;
}
""", options=["-d"], files={"lexer.c": r"""#include <stdio.h>
#include "g.h"
int pq_lex(PQ_STYPE *value)
{
  int c = getchar();
  if (c >= '0' && c <= '9') {
    *value = c - '0';
    return NUM;
  }
  return c == EOF || c == '\n' ? 0 : c;
}
"""}, runs=[("4+5\n", "9\nstatus 0\n"), ("4+\n", "syntax error\nstatus 1\n")]),

    # %define in its three spellings: a pure parser (full), a value type
    # of its own, a token prefix in the #define lines, verbose messages,
    # and %param handing one declaration to both yyparse and yylex.
    form("%define api.pure full, api.value.type, api.token.prefix, parse.error, %param",
         grammar=r"""%define api.pure full
%define api.value.type {double}
%define api.token.prefix {TOK_}
%define parse.error "verbose"
%param { int *count }
%{
#include <stdio.h>
%}
%code provides {
int yylex(YYSTYPE *value, int *count);
void yyerror(int *count, const char *message);
}
%token NUM
%%
top     : NUM NUM         { ++*count; printf("%g\n", $1 / $2); }
        ;
%%
void yyerror(int *count, const char *message)
{
  (void) count;
  printf("error: %s\n", message);
}

int main(void)
{
  int count = 0;
  int status = yyparse(&count);
  printf("%d %d\n", status, count);
  return 0;
}
""", options=["-d"], files={"lexer.c": r"""#include <stdio.h>
#include "g.h"
int yylex(YYSTYPE *value, int *count)
{
  int c = getchar();
  (void) count;
  if (c >= '0' && c <= '9') {
    *value = c - '0';
    return TOK_NUM;
  }
  return c == EOF || c == '\n' ? 0 : c;
}
"""}, runs=[("52\n", "2.5\n0 1\n"), ("5\n", "error: syntax error, unexpected end of input, expecting NUM\n1 0\n")]),
    ]
