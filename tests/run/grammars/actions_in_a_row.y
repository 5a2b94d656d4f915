/* Two actions in a row inside a rule and at its end: each runs, in order,
   and $n in each counts the positions before it. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token B C
%%
list    : /* empty */
        | list s
        ;
s       : B { printf("first %d\n", $1); } { printf("second %d\n", $1 + 10); }
          C { printf("end %d %d\n", $1, $4); } { printf("last %d\n", $4 + 10); }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  if (c == 'b' || c == 'c') {
    yylval = c == 'b' ? 1 : 2;
    return c == 'b' ? B : C;
  }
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
