/* The lookahead-correction calculator as a pure parser under -p: yyerror
   takes the context of the error first (YYERROR_TAKES_CONTEXT), and
   yyexpected_tokens, renamed with the other names, reads it. */
%{
#include <stdio.h>
#define YYERROR_TAKES_CONTEXT 1
static int variables[26];
%}
%error-verbose
%pure_parser
%token NAME NUMBER
%left '+' '-'
%%
input   : /* empty */
        | input line
        ;
line    : '\n'
        | stmt '\n'
        | error '\n'          { yyerrok; printf("line skipped\n"); }
        ;
stmt    : NAME '=' expr       { variables[$1] = $3; printf("%c = %d\n", 'a' + $1, $3); }
        | expr                { printf("%d\n", $1); }
        ;
expr    : expr '+' expr       { $$ = $1 + $3; }
        | expr '-' expr       { $$ = $1 - $3; }
        | '(' expr ')'        { $$ = $2; }
        | NAME                { $$ = variables[$1]; }
        | NUMBER
        ;
%%
int yylex(YYSTYPE *yylvalp)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c == EOF)
    return 0;
  if (c >= 'a' && c <= 'z')
    {
      *yylvalp = c - 'a';
      return NAME;
    }
  if (c >= '0' && c <= '9')
    {
      *yylvalp = c - '0';
      return NUMBER;
    }
  return c;
}

void yyerror(const yycontext *ctx, const char *message)
{
  int tokens[3];
  int count = yyexpected_tokens(ctx, tokens, 3);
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
