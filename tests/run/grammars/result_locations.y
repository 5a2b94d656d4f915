/* @$: the location of a rule's result spans its symbols, from the first
   one's start to the last one's end; an empty rule is the empty span at
   the end of the symbol before it; an action may change it, and the
   changed location is the one the rule's symbol keeps. %locations comes
   first, so the C text after it can use YYLTYPE. */
%locations
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
static void show(const char *what, YYLTYPE where);
%}
%token WORD
%%
text    : /* empty */           { show("start", @$); }
        | text item
        ;
item    : WORD list ';'         { show("item", @$); }
        | '!' marked ';'        { show("marked", @2); }
        ;
list    : /* empty */           { show("empty", @$); }
        | list WORD             { show("list", @$); }
        ;
marked  : WORD WORD             { @$.first_line *= 100; @$.last_column = 77; }
        ;
%%
static int line = 1, column = 0;

static void show(const char *what, YYLTYPE where)
{
  printf("%s %d.%d-%d.%d\n", what, where.first_line, where.first_column,
         where.last_line, where.last_column);
}

/* Columns count from 0; a token covers first_column up to, not
   including, last_column. */
int yylex(void)
{
  int c;

  for (;;) {
    c = getchar();
    if (c == ' ')
      ++column;
    else if (c == '\n') {
      ++line;
      column = 0;
    } else
      break;
  }
  if (c == EOF)
    return 0;
  yylloc.first_line = yylloc.last_line = line;
  yylloc.first_column = column;
  if (c >= 'a' && c <= 'z') {
    while (c >= 'a' && c <= 'z') {
      ++column;
      c = getchar();
    }
    ungetc(c, stdin);
    yylloc.last_column = column;
    return WORD;
  }
  yylloc.last_column = ++column;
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
