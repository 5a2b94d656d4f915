/* Token names with quotes, backslashes, escapes and a byte above 127
   reach the messages through yytname. */
%{
#include <stdio.h>
#define YYERROR_VERBOSE
int yylex(void);
void yyerror(const char *message);
%}
%%
s       : '\\' '"' '\t' 'È' '\001'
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
