/* The -t trace of a parse, state by state. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%%
s       : 'a' 'b'
        ;
%%
int yylex(void)
{
  int c = getchar();

  return c == EOF || c == '\n' ? 0 : c;
}

void yyerror(const char *message)
{
  fprintf(stderr, "%s\n", message);
}

int main(void)
{
  yydebug = 1;
  return yyparse();
}
