/* %pure_parser: the lexer gets the parser's value and location, and the
   parser has no globals of its own: the program below defines yychar,
   yylval, yylloc and yynerrs itself, which a classic parser's globals
   would clash with. */
%pure_parser
%{
#include <stdio.h>
static const char *input;
%}
%union { int number; }
%token <number> NUM
%type <number> sum
%left '+'
%%
line    : sum           { printf("%d at %d-%d\n", $1, @1.first_column, @1.last_column); }
        ;
sum     : NUM
        | sum '+' sum   { $$ = $1 + $3; }
        | '(' sum ')'   { $$ = $2; }
        ;
%%
int yychar = 42, yynerrs = 7;
double yylval = 1.5, yylloc = 2.5;
static int column;

int yylex(YYSTYPE *value, YYLTYPE *location)
{
  while (*input == ' ') {
    ++input;
    ++column;
  }
  location->first_column = column;
  if (*input == '\0')
    return 0;
  if (*input >= '0' && *input <= '9') {
    value->number = 0;
    while (*input >= '0' && *input <= '9') {
      value->number = value->number * 10 + *input++ - '0';
      ++column;
    }
    location->last_column = column;
    return NUM;
  }
  location->last_column = ++column;
  return *input++;
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

/* Each argument is parsed on its own. */
int main(int argc, char **argv)
{
  int status = 0;
  int i;

  for (i = 1; i < argc; ++i) {
    input = argv[i];
    column = 0;
    status |= yyparse();
  }
  printf("%d %d %.1f %.1f\n", yychar, yynerrs, yylval, yylloc);
  return status;
}
