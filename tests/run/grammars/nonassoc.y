/* %nonassoc: a < b is an expression, a < b < c is an error. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token NUM
%nonassoc '<'
%left '+'
%%
lines   : /* empty */
        | lines line
        ;
line    : expr '\n'             { printf("%d\n", $1); }
        | error '\n'            { yyerrok; }
        ;
expr    : expr '<' expr         { $$ = $1 < $3; }
        | expr '+' expr         { $$ = $1 + $3; }
        | NUM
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
  if (c >= '0' && c <= '9') {
    yylval = c - '0';
    return NUM;
  }
  return c;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
