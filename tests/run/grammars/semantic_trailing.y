/* A semantic parser whose actions use what only the trailing text
   declares, and whose lexer is static there. */
%{
#include <stdio.h>
%}
%semantic_parser
%token NUM
%%
list    : /* empty */
        | list NUM        { count($2); }
        ;
%%
static int total, seen;

static void count(int value)
{
  total += value;
  ++seen;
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

int main(void)
{
  int status = yyparse();
  printf("%d from %d\n", total, seen);
  return status;
}
