/* YYACCEPT, YYABORT, YYERROR, yyerrok, yyclearin and YYRECOVERING() in
   actions, and stacks that grow from YYINITDEPTH up to YYMAXDEPTH. */
%{
#include <stdio.h>
#define YYINITDEPTH 8
#define YYMAXDEPTH 300
int yylex(void);
void yyerror(const char *message);
%}
%%
input   : /* empty */
        | input command
        ;
command : 'x' ';'               { printf("x\n"); }
        | 'a'                   { printf("accept\n"); YYACCEPT; }
        | 'b'                   { printf("abort\n"); YYABORT; }
        | 'e'                   { printf("error\n"); YYERROR; }
        | '(' command ')'
        | error ';'             { printf("recovered %d\n", YYRECOVERING() != 0);
                                  yyerrok; yyclearin; }
        ;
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
  printf("yyerror: %s\n", message);
}

int main(void)
{
  int status = yyparse();

  printf("status %d, %d errors\n", status, yynerrs);
  return status;
}
