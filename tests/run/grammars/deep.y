/* A right-recursive list keeps every item on the stack: the stacks grow
   from YYINITDEPTH at shifts, at the empty rule that ends the list and at
   the shift of the error token, whatever the depth at that moment. */
%{
#include <stdio.h>
#define YYINITDEPTH 4
#define YYMAXDEPTH 64
int yylex(void);
void yyerror(const char *message);
%}
%%
input   : list                  { printf("%d\n", $1); }
        ;
list    : /* empty */           { $$ = 0; }
        | 'x' list              { $$ = $2 + 1; }
        | '!' error ';' list    { $$ = $4 + 100; }
        ;
%%
int yylex(void)
{
  int c = getchar();

  return c == EOF || c == '\n' ? 0 : c;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
