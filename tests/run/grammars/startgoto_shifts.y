/* As startgoto.y, but the shared state also shifts: after 'p' and after
   the start the state entered on S holds S: S . 'z' and W: S . alike.
   "p y" and "p y z" are no sentences; "p y q" and "y z" are. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%%
S : W 'x'
  | 'y'
  | 'p' W 'q'
  | S 'z'
  ;
W : S ;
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
