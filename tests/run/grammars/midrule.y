/* Actions inside a rule read the symbols before them, and the rule's own
   action reads their values as symbols of the rule. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token NAME NUM
%%
list    : /* empty */
        | list item
        ;
item    : NAME { $$ = $1 + 100; printf("saw %d\n", $1); }
          '=' NUM { printf("value %d for %d\n", $4, $1); }
          ';' { printf("done %d %d %d\n", $1, $2, $4); }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  if (c == EOF)
    return 0;
  if (c >= 'a' && c <= 'z') {
    yylval = c - 'a';
    return NAME;
  }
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
