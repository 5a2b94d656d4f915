/* Trees under %left, %right and %nonassoc: every line's expression is
   printed fully parenthesized, so the shape the precedence gave it shows. */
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
%left '+'
%right '^'
%nonassoc '<'
%%
lines   : /* empty */
        | lines line
        ;
line    : e '\n'                { puts($1); }
        | error '\n'            { yyerrok; }
        ;
e       : e '+' e               { $$ = join($1, "+", $3); }
        | e '^' e               { $$ = join($1, "^", $3); }
        | e '<' e               { $$ = join($1, "<", $3); }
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
