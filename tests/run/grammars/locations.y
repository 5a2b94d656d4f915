/* Locations: a rule spans its first to last symbol; an empty rule is the
   empty span at the end of the symbol before it. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token NUM
%%
lines   : /* empty */
        | lines line
        ;
line    : expr '\n'
            { printf("expr %d.%d-%d.%d\n", @1.first_line, @1.first_column,
                     @1.last_line, @1.last_column); }
        | NUM gap NUM '\n'
            { printf("gap %d.%d-%d.%d, last %d.%d-%d.%d\n",
                     @2.first_line, @2.first_column, @2.last_line, @2.last_column,
                     @3.first_line, @3.first_column, @3.last_line, @3.last_column); }
        ;
expr    : NUM
        | expr '+' NUM
        ;
gap     : /* empty */
        ;
%%
static int line = 1, column = 0;

/* Columns count from 0; a token covers first_column up to, not
   including, last_column. */
int yylex(void)
{
  int c;

  while ((c = getchar()) == ' ')
    ++column;
  if (c == EOF)
    return 0;
  yylloc.first_line = yylloc.last_line = line;
  yylloc.first_column = column;
  if (c >= '0' && c <= '9') {
    while (c >= '0' && c <= '9') {
      ++column;
      c = getchar();
    }
    ungetc(c, stdin);
    yylloc.last_column = column;
    return NUM;
  }
  yylloc.last_column = ++column;
  if (c == '\n') {
    ++line;
    column = 0;
  }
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
