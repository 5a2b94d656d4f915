/* A classic (not pure) parser with two %parse-param declarations, kept in
   order, and a %lex-param that passes one of them on: yylex gets only the
   cursor, yyerror gets both parameters before the message; with
   %locations the error's place is in the global yylloc. */
%locations
%parse-param { const char **cursor }
%parse-param { int *total }
%lex-param { const char **cursor }
%{
#include <stdio.h>
%}
%token DIGIT
%%
list    : /* empty */
        | list DIGIT            { *total += $2; },
        | list ','
        ;
%%
int yylex(const char **cursor)
{
  int c = *(*cursor)++;

  yylloc.first_column = yylloc.last_column;
  ++yylloc.last_column;
  if (c == '\0')
    return 0;
  if (c >= '0' && c <= '9') {
    yylval = c - '0';
    return DIGIT;
  }
  return c;
}

void yyerror(const char **cursor, int *total, const char *message)
{
  printf("%s at %d, total so far %d, rest \"%s\"\n", message, yylloc.first_column, *total, *cursor);
}

int main(int argc, char **argv)
{
  int total = 0;
  const char *cursor = argc > 1 ? argv[1] : "";
  int status = yyparse(&cursor, &total);

  printf("%d\n", total);
  return status;
}
