/* The lexer of alpha.y: it writes the yy names, which alpha.tab.h makes
   alpha's own. */
#include <stdio.h>
#include "alpha.tab.h"

extern YYSTYPE yylval;
extern YYLTYPE yylloc;
extern int yychar;
const char *alpha_input;
/* Index in alpha_input of the next unread character. It carries over between calls and is not
   reset when alpha_input is pointed at another string. */
static int column;

int yylex(void)
{
  while (alpha_input[column] == ' ')
    ++column;
  yylloc.first_column = column;
  /* The index stays on the terminator, so further calls return 0 again, and last_column keeps the
     end of the previous token. */
  if (alpha_input[column] == '\0')
    return 0;
  if (alpha_input[column] >= '0' && alpha_input[column] <= '9') {
    yylval.number = 0;
    while (alpha_input[column] >= '0' && alpha_input[column] <= '9')
      yylval.number = yylval.number * 10 + alpha_input[column++] - '0';
    yylloc.last_column = column;
    return NUM;
  }
  yylloc.last_column = column + 1;
  return alpha_input[column++];
}

void yyerror(const char *message)
{
  printf("alpha: %s (%d)\n", message, yychar);
}
