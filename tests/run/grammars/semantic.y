/* %semantic_parser: guards reject reductions, actions run as yyaction
   with the right-hand side at yyvsp[1], yyvsp[2], ... */
%{
#include <stdio.h>
%}
%semantic_parser
%union { int number; }
%token <number> NUM
%type <number> sum
%left '+'
%%
line    : sum                   { printf("%d\n", $1); }
        ;
sum     : NUM
        | sum '+' sum %guard yyerror = ($3 == 0), yymsg = "adding zero";
                                { $$ = $1 + $3; }
        | '(' { printf("open at %d\n", @1.first_column); } sum ')'
                                { $$ = $3 * 10; }
        ;
%%
static const char *input;

int yylex(void)
{
  while (*input == ' ')
    ++input;
  if (*input == '\0')
    return 0;
  yylloc.first_column = yylloc.last_column = 0;
  if (*input >= '0' && *input <= '9') {
    yylval.number = *input++ - '0';
    return NUM;
  }
  yylloc.first_column = 5;
  return *input++;
}

int main(int argc, char **argv)
{
  int status = 0;

  (void) argc;
  input = argv[1];
  status = yyparse();
  printf("status %d, %d errors\n", status, yynerrs);
  return status;
}
