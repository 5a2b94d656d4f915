/* Values that are malloc'd strings, discarded by the parser in every way
   it discards them: popped in error recovery, the lookahead dropped while
   recovering, the stack and the lookahead left when an action accepts or
   aborts, the stack left after an error it cannot recover from or after a
   stack overflow (YYMAXDEPTH is 10 here), and the start symbol at
   acceptance; not the right-hand side of an action that calls YYERROR,
   which is the action's own. Each destructor says what it drops; the
   program counts allocations and releases. */
%{
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define YYMAXDEPTH 10

static int allocated, released;
static char *new_text(size_t length)
{
  ++allocated;
  return (char *) malloc(length + 1);
}
static void release(char *text)
{
  ++released;
  free(text);
}
int yylex(void);
void yyerror(const char *message);
%}
%union { char *text; int number; }
%token <text> WORD
%token <number> NUM
%type <text> item list
%type <number> sum
%destructor { printf("drop %s\n", $$); release($$); } <text>
%destructor { printf("drop token %d\n", $$); } NUM
%destructor { printf("drop sum %d\n", $$); } <*>
%destructor { printf("drop %s\n", "untyped"); } <>
/* Without -t the printer is compiled out, with nothing left unused. */
%printer { fprintf(yyo, "%s", $$); } <text>
%initial-action { allocated = released = 0; $<number>$ = 0; }
%%
input   : lines ;
lines   : /* empty */
        | lines line
        ;
line    : list ';'              { printf("list %s\n", $1); release($1); }
        | sum ';'               { printf("sum %d\n", $1); }
        | error ';'             { yyerrok; }
        | '!' list              { release($2); YYABORT; }
        | '?' list              { printf("accept %s\n", $2); release($2); YYACCEPT; }
        | '(' line
        | '-' list              { release($2); YYERROR; }
        ;
list    : item
        | list ',' item
          {
            $$ = new_text(strlen($1) + strlen($3) + 1);
            sprintf($$, "%s+%s", $1, $3);
            release($1);
            release($3);
          }
        ;
item    : WORD ;
sum     : NUM
        | sum '+' NUM           { $$ = $1 + $3; }
        ;
%%
static const char *input;

int yylex(void)
{
  size_t length = 0;
  while (*input == ' ')
    ++input;
  if (*input == '\0')
    return 0;
  if (isalpha((unsigned char) *input)) {
    while (isalpha((unsigned char) input[length]))
      ++length;
    yylval.text = new_text(length);
    memcpy(yylval.text, input, length);
    yylval.text[length] = '\0';
    input += length;
    return WORD;
  }
  if (isdigit((unsigned char) *input)) {
    yylval.number = 0;
    while (isdigit((unsigned char) *input))
      yylval.number = yylval.number * 10 + *input++ - '0';
    return NUM;
  }
  return *input++;
}

void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(int argc, char **argv)
{
  int status;
  input = argc > 1 ? argv[1] : "";
  status = yyparse();
  printf("status %d, allocated %d, released %d\n", status, allocated, released);
  return 0;
}
