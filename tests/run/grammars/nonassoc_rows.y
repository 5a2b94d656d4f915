/* Two reductions of one state settled by precedence, one after the other:
   after "e '<' e" the parser may reduce e '<' e or the empty f, whose %prec
   is '+'. The %nonassoc error that the first reduction makes of '<' must
   stay when the second one is settled. Expressions are printed fully
   parenthesized; "<f" marks the rule that ends in f. */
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
%nonassoc '<'
%left '+'
%%
lines   : /* empty */
        | lines line
        ;
line    : e '\n'                { puts($1); }
        | error '\n'            { yyerrok; }
        ;
e       : e '+' e               { $$ = join($1, "+", $3); }
        | e '<' e               { $$ = join($1, "<", $3); }
        | e '<' e f             { $$ = join($1, "<f", $3); }
        | 'x'                   { $$ = "x"; }
        ;
f       : %prec '+'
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
