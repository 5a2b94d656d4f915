/* The lexer of beta.y, in the yy names that beta.tab.h renames. */
#include <stdio.h>
#include <stdlib.h>
#include "beta.tab.h"

extern YYSTYPE yylval;
extern int yynerrs;
const char *beta_input;

int yylex(void)
{
  char *end;

  while (*beta_input == ' ')
    ++beta_input;
  if (*beta_input == '\0')
    return 0;
  if (*beta_input >= '0' && *beta_input <= '9') {
    yylval.real = strtod(beta_input, &end);
    beta_input = end;
    return REAL;
  }
  return *beta_input++;
}

void yyerror(const char *message)
{
  printf("beta: %s after %d error(s)\n", message, yynerrs);
}
