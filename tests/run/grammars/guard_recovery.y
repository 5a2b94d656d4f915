/* A %semantic_parser whose error rule has a guard: when the guard
   rejects the rule, every further error discards one token, read first
   if need be, so the parse ends instead of looping. */
%{
#include <stdio.h>
extern int reject;
%}
%semantic_parser
%%
input   : /* empty */
        | input line
        ;
line    : 'x' ';'               { printf("x\n"); }
        | error %guard yyerror = reject;
                                { printf("error rule\n"); }
        ;
%%
static const char *input;
int reject;

int yylex(void)
{
  while (*input == ' ')
    ++input;
  return *input ? *input++ : 0;
}

int main(int argc, char **argv)
{
  int status;

  (void) argc;
  input = argv[1];
  reject = argv[2][0] == 'r';
  status = yyparse();
  printf("status %d, %d errors\n", status, yynerrs);
  return status;
}
