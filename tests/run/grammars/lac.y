/* A calculator with assignments and no '*': "b = a * 2" reduces the
   assignment by default before the '*' is looked at, unless lookahead
   correction finds the error first.  yyerror prints the message and the
   codes that yyexpected_tokens gives. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
static int variables[26];
%}
%error-verbose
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
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c == EOF)
    return 0;
  if (c >= 'a' && c <= 'z')
    {
      yylval = c - 'a';
      return NAME;
    }
  if (c >= '0' && c <= '9')
    {
      yylval = c - '0';
      return NUMBER;
    }
  return c;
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
