/* settings.y: lines of the form  name = number ;  whose values are printed
   in order, followed by their total.  Every token is named, so the lexer
   returns the numbers of the token header. */

%{
#include <stdio.h>
#include <stdlib.h>

int yylex(void);
void yyerror(const char *message);

static long total;
%}

%union {
  char *name;
  long number;
}

%token <name> NAME
%token <number> NUMBER
%token EQUALS SEMICOLON

%%

settings:   /* empty */               { total = 0; }
          | settings setting
          ;

setting:    NAME EQUALS NUMBER SEMICOLON
              {
                printf("%s = %ld\n", $1, $3);
                total += $3;
                free($1);
              }
          ;

%%

void yyerror(const char *message)
{
  fprintf(stderr, "settings: %s\n", message);
}

int main(void)
{
  if (yyparse() != 0)
    return 1;
  printf("total %ld\n", total);
  return 0;
}
