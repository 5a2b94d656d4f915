/* A location type of the program's own, declared in %code requires with
   YYLTYPE_IS_DECLARED, and a YYLLOC_DEFAULT that computes @$: the span
   the default gives, and the number of symbols it covers, which only the
   macro can know. Rules without an action take their location from it as
   well. */
%code requires {
typedef struct place {
  int first_line, first_column, last_line, last_column;
  int symbols;
} YYLTYPE;
#define YYLTYPE_IS_DECLARED 1
}
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
#define YYLLOC_DEFAULT(Current, Rhs, N)                                 \
  do {                                                                  \
    if (N) {                                                            \
      (Current).first_line = YYRHSLOC(Rhs, 1).first_line;               \
      (Current).first_column = YYRHSLOC(Rhs, 1).first_column;           \
      (Current).last_line = YYRHSLOC(Rhs, N).last_line;                 \
      (Current).last_column = YYRHSLOC(Rhs, N).last_column;             \
    } else {                                                            \
      (Current).first_line = (Current).last_line = YYRHSLOC(Rhs, 0).last_line; \
      (Current).first_column = (Current).last_column = YYRHSLOC(Rhs, 0).last_column; \
    }                                                                   \
    (Current).symbols = (int) (N);                                      \
  } while (0)
%}
%token NUM
%%
lines   : /* empty */
        | lines line
        ;
line    : expr '\n'
            { printf("expr %d.%d-%d.%d of %d\n", @1.first_line, @1.first_column,
                     @1.last_line, @1.last_column, @1.symbols); }
        | NUM gap NUM '\n'
            { printf("gap %d.%d-%d.%d of %d, line of %d\n",
                     @2.first_line, @2.first_column, @2.last_line, @2.last_column,
                     @2.symbols, @$.symbols); }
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
