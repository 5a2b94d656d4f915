/* Two contexts that share the state after 'c': it reduces `one` on 'x'
   and 'y' and `two` on 'w' and 'v', and each context allows only half of
   them ('a' takes 'x' and 'w', 'b' takes 'y' and 'v').  `one` is the
   default and `two` is in the row, so a token that the context does not
   allow calls for a reduction either way; lookahead correction must find
   the error before the reduction and its action, with either rule.
   After 'd' 'e' the same holds one reduction further down: the token
   first reduces `ee` by default, in a state of its own.
   yyerror prints the message and the codes that yyexpected_tokens
   gives. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%error-verbose
%%
input   : /* empty */
        | input line
        ;
line    : 'a' one 'x' '\n'    { printf("ax\n"); }
        | 'b' one 'y' '\n'    { printf("by\n"); }
        | 'a' two 'w' '\n'    { printf("aw\n"); }
        | 'b' two 'v' '\n'    { printf("bv\n"); }
        | error '\n'          { yyerrok; printf("line skipped\n"); }
        ;
one     : 'c'                 { printf("one\n"); }
        | 'd' ee              { printf("one\n"); }
        ;
two     : 'c'                 { printf("two\n"); }
        | 'd' ee              { printf("two\n"); }
        ;
ee      : 'e'                 { printf("ee\n"); }
        | 'e' 'f'             { printf("eef\n"); }
        ;
%%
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
  int tokens[3];
  int count = yyexpected_tokens(tokens, 3);
  int k;

  printf("%s [%d:", message, count);
  for (k = 0; k < count && k < 3; ++k)
    printf(" %d", tokens[k]);
  printf("]\n");
}

int main(void)
{
  return yyparse();
}
