/* The worked example of the messages file: assignments and prints of sums,
   each statement ended by ";", with messages of its own for a missing ";"
   and an unclosed parenthesis (stmts.messages). */
%{
#include <stdio.h>
#include <ctype.h>
int yylex(void);
void yyerror(const char *message);
%}
%token ID NUM PRINT
%%
program : /* empty */
        | program stmt
        ;
stmt    : ID '=' expr ';'
        | PRINT expr ';'      { printf("%d\n", $2); }
        | error ';'           { yyerrok; }
        ;
expr    : expr '+' term       { $$ = $1 + $3; }
        | term
        ;
term    : ID                  { $$ = 0; }
        | NUM
        | '(' expr ')'        { $$ = $2; }
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\n');
  if (c == EOF)
    return 0;
  if (isdigit(c))
    {
      yylval = c - '0';
      return NUM;
    }
  if (c == 'p')
    return PRINT;
  if (islower(c))
    return ID;
  return c;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
