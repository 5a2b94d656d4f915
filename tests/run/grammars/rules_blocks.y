/* C text in %{ %} blocks of the rules section, before the first rule and
   between rules: the actions use what the blocks declare. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token A B
%%
%{
static int count_a;
%}
list    : /* empty */
        | list item
        ;
%{
static void report(int b) { printf("b after %d a\n", b ? count_a : 0); }
%}
item    : A { ++count_a; }
        | B { report(1); }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  if (c == 'a') return A;
  if (c == 'b') return B;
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
