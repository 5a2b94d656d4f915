/* Lookahead correction where the rules name the end of input (END): the
   parser looks the end up under either number, so the check of a
   reduction on it goes the long way.  After 'a' the state reduces by
   default, also on the end of input.  yyerror prints the message and the
   codes that yyexpected_tokens gives. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%error-verbose
%token END 0 "end of file"
%%
start   : list END            { printf("done\n"); }
        ;
list    : item
        | list ',' item
        ;
item    : 'a'                 { printf("a\n"); }
        | 'a' 'x'             { printf("ax\n"); }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  return c == EOF ? 0 : c;
}

void yyerror(const char *message)
{
  int tokens[4];
  int count = yyexpected_tokens(tokens, 4);
  int k;

  printf("%s [%d:", message, count);
  for (k = 0; k < count && k < 4; ++k)
    printf(" %d", tokens[k]);
  printf("]\n");
}

int main(void)
{
  return yyparse();
}
