/* With YYERROR_VERBOSE defined, messages name the unexpected token and
   the expected ones. */
%{
#include <stdio.h>
#define YYERROR_VERBOSE
int yylex(void);
void yyerror(const char *message);
%}
%token NUM
%%
pair    : '(' NUM ')'
        | '[' list ']'
        ;
list    : NUM
        | list ',' NUM
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c == EOF || c == '\n')
    return 0;
  return c >= '0' && c <= '9' ? NUM : c;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
