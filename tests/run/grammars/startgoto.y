/* The state entered on s from the initial state is also entered on s
   after 'c': only the first may accept at the end of the input, so
   "c y" is rejected while "y", "y x" and "c y w" are sentences. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%%
s : w 'x'
  | 'y'
  | 'c' w 'w'
  ;
w : s ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  return c == EOF ? 0 : c;
}

void yyerror(const char *message)
{
  fprintf(stderr, "%s\n", message);
}

int main(void)
{
  int status = yyparse();
  printf(status == 0 ? "accepted\n" : "rejected\n");
  return status;
}
