/* %empty as the whole right-hand side, with an action after it and
   without one. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token X
%%
input   : list { printf("done\n"); }
        ;
list    : %empty
        | list opt ';' { printf("%d\n", $2); }
        ;
opt     : %empty { $$ = 0; }
        | X { $$ = 1; }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  if (c == 'x') return X;
  if (c == ';') return ';';
  return 0;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
