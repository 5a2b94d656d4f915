/* yyerrok, yyclearin and YYRECOVERING() in the actions of a
   %semantic_parser, which run in yyaction, outside yyparse. */
%{
#include <stdio.h>
%}
%semantic_parser
%%
input   : /* empty */
        | input line
        ;
line    : 'x' ';'               { printf("x\n"); }
        | 'd'                   { printf("drop %d\n", yychar); yyclearin; }
        | 'd' 'e' ';'           { printf("de\n"); }
        | error ';'             { printf("recovered %d\n", YYRECOVERING() != 0);
                                  yyerrok; }
        | error '!'             { printf("still recovering %d\n", YYRECOVERING() != 0); }
        ;
%%
static const char *input;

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
  status = yyparse();
  printf("status %d, %d errors\n", status, yynerrs);
  return status;
}
