/* %name-prefix after the C text renames the parser's external names as
   -p does: main calls the renamed parser, whose value lives in
   calc_lval. The grammar's own text keeps writing the yy names. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%name-prefix "calc_"
%token NUM
%left '+'
%%
lines   : %empty
        | lines e '\n'          { printf("%d\n", $2); }
        ;
e       : e '+' e               { $$ = $1 + $3; }
        | NUM
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c >= '0' && c <= '9') {
    calc_lval = c - '0';
    return NUM;
  }
  return c == EOF ? 0 : c;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return calc_parse();
}
