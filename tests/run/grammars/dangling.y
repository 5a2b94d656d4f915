/* The dangling else: the shift/reduce conflict is taken as a shift, so
   an else belongs to the nearest if. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token IF ELSE OTHER
%expect 1
%%
program : /* empty */
        | program stmt '\n'     { printf("\n"); }
        ;
stmt    : IF stmt               { printf("[if]"); }
        | IF stmt ELSE stmt     { printf("[if-else]"); }
        | OTHER                 { printf("o"); }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  switch (c) {
  case EOF: return 0;
  case 'i': return IF;
  case 'e': return ELSE;
  case 'o': return OTHER;
  default: return c;
  }
}

void yyerror(const char *message)
{
  fprintf(stderr, "%s\n", message);
}

int main(void)
{
  return yyparse();
}
