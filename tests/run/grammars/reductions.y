/* Reductions of every kind, with values and locations: rules without an
   action and rules whose action does nothing pass on the first symbol's
   value and span the right-hand side; an empty rule without an action is
   0 at the end of the symbol before it; actions that compute run.  The
   stacks start with 2 entries, so they grow at shifts and, for "#" and 1
   or 5 numbers, at the empty rule that ends the list of numbers. */
%{
#include <stdio.h>
#define YYINITDEPTH 2
int yylex(void);
void yyerror(const char *message);
%}
%token NUM
%%
lines   : /* empty */
        | lines line
        ;
line    : item '\n'
            { printf("%d at %d.%d-%d.%d\n", $1, @1.first_line, @1.first_column,
                     @1.last_line, @1.last_column); }
        ;
item    : NUM
        | pair
        | NUM ';' { }
        | NUM ':' { /* nothing */ ; }
        | '<' empty '>'
            { printf("empty %d at %d.%d-%d.%d\n", $2, @2.first_line, @2.first_column,
                     @2.last_line, @2.last_column);
              $$ = -1; }
        | '[' counted ']' { $$ = $2; }
        | '#' numbers { $$ = $2; }
        ;
numbers : /* empty */
        | NUM numbers
        ;
pair    : NUM NUM
        ;
empty   : /* empty */
        ;
counted : /* empty */ { $$ = 7; }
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
    yylval = 0;
    while (c >= '0' && c <= '9') {
      yylval = 10 * yylval + (c - '0');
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
