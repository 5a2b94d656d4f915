/* A shell's command lines: a line that the end of the input cuts short
   is an error of its own, caught by "error YYEOF" (YYEOF needs no
   declaration), and the program exits 2; a bad line ended by its
   newline is reported and skipped, and the program exits 1. */
%{
#include <stdio.h>
#include <stdlib.h>
int yylex(void);
void yyerror(const char *message);
static int status;
%}
%token WORD
%%
script  : /* empty */
        | script line
        ;
line    : '\n'
        | words '\n'            { printf("command of %d words\n", $1); }
        | error '\n'            { yyerrok; status = 1; }
        | error YYEOF           { printf("unexpected end of file\n"); status = 2; YYABORT; }
        ;
words   : word                  { $$ = 1; }
        | words word            { $$ = $1 + 1; }
        ;
word    : WORD
        | '(' words ')'
        ;
%%
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
  if (c == EOF)
    return 0;
  if (c >= 'a' && c <= 'z') {
    while ((c = getchar()) >= 'a' && c <= 'z')
      ;
    ungetc(c, stdin);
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
  int result = yyparse();
  return status ? status : result;
}
