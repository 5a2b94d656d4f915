/* A %union with typed symbols, and $<type>n for values whose type the
   grammar cannot know: a mid-rule action's, and one below the rule. */
%{
#include <stdio.h>
#include <string.h>
int yylex(void);
void yyerror(const char *message);
%}
%union {
  int number;
  double real;
  const char *text;
}
%token <number> INT
%token <text> WORD
%type <real> half
%%
list    : /* empty */
        | list entry
        ;
entry   : INT half '\n'         { printf("%d %.1f\n", $1, $2); }
        | WORD { $<number>$ = (int) strlen($1); } ':' INT '\n'
                                { printf("%s has %d, then %d\n", $1, $<number>2, $4); }
        ;
half    : /* empty */           { $$ = $<number>0 / 2.0; }
        ;
%%
static char words[16][32];
static int word_count;

int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c == EOF)
    return 0;
  if (c >= '0' && c <= '9') {
    yylval.number = 0;
    while (c >= '0' && c <= '9') {
      yylval.number = yylval.number * 10 + c - '0';
      c = getchar();
    }
    ungetc(c, stdin);
    return INT;
  }
  if (c >= 'a' && c <= 'z') {
    char *w = words[word_count++ % 16];
    int length = 0;
    while (c >= 'a' && c <= 'z' && length < 31) {
      w[length++] = (char) c;
      c = getchar();
    }
    w[length] = '\0';
    ungetc(c, stdin);
    yylval.text = w;
    return WORD;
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
