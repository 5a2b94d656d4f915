/* %precedence levels order rules and tokens like %left and %right: a
   prefix '?' below '+' takes the whole sum, a prefix '-' above it only
   the next operand. Every expression is printed fully parenthesized. */
%{
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int yylex(void);
void yyerror(const char *message);
static char *join(const char *left, const char *op, const char *right);
%}
%union { char *text; }
%type <text> e
%precedence '?'
%left '+'
%precedence NEG
%%
lines   : %empty
        | lines e '\n'          { puts($2); }
        ;
e       : e '+' e               { $$ = join($1, "+", $3); }
        | '-' e %prec NEG       { $$ = join("", "-", $2); }
        | '?' e                 { $$ = join("", "?", $2); }
        | 'x'                   { $$ = "x"; }
        ;
%%
static char *join(const char *left, const char *op, const char *right)
{
  char *text = malloc(strlen(left) + strlen(op) + strlen(right) + 3);

  if (!text)
    exit(2);
  sprintf(text, "(%s%s%s)", left, op, right);
  return text;
}

int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  return c == EOF ? 0 : c;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
