/* calc.y: a desk calculator.

   Each input line is an expression, whose value is printed, or an
   assignment to one of the variables a to z.  Integer arithmetic with
   + - * / and parentheses, unary minus, the usual precedence.  A line
   with a syntax error is reported and skipped; the next line is read
   normally.

       quarn calc.y && cc -o calc calc.c && echo '2 * -(3 + 4)' | ./calc
*/

%{
#include <stdio.h>
#include <stdlib.h>

int yylex(void);
void yyerror(const char *message);

static int variables[26];   /* the values of a to z */
static int token_line = 1;       /* line of the token read last */
static int token_line_ended = 0; /* that token was a newline */
%}

%token NUMBER VARIABLE

%left '+' '-'
%left '*' '/'
%right UMINUS

%%

input:    /* empty */
        | input line
        ;

line:     '\n'
        | expr '\n'                 { printf("%d\n", $1); }
        | VARIABLE '=' expr '\n'    { variables[$1] = $3; }
        | error '\n'                { yyerrok; }
        ;

expr:     NUMBER
        | VARIABLE                  { $$ = variables[$1]; }
        | expr '+' expr             { $$ = $1 + $3; }
        | expr '-' expr             { $$ = $1 - $3; }
        | expr '*' expr             { $$ = $1 * $3; }
        | expr '/' expr
            {
              if ($3 == 0) {
                yyerror("division by zero");
                $$ = 0;
              } else
                $$ = $1 / $3;
            }
        | '-' expr %prec UMINUS     { $$ = -$2; }
        | '(' expr ')'              { $$ = $2; }
        ;

%%

/* The lexer: numbers, variable letters, and every other character as
   itself.  Blanks and tabs separate tokens; a newline is a token, since
   it ends a line of input; 0 is the end of input. */
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\t');

  if (c == EOF)
    return 0;
  if (token_line_ended) {
    ++token_line;
    token_line_ended = 0;
  }
  if (c >= '0' && c <= '9') {
    int value = 0;
    while (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      c = getchar();
    }
    ungetc(c, stdin);
    yylval = value;
    return NUMBER;
  }
  if (c >= 'a' && c <= 'z') {
    yylval = c - 'a';
    return VARIABLE;
  }
  if (c == '\n')
    token_line_ended = 1;
  return c;
}

/* Errors are reported with the line of the token read last: the newline
   that ends a line still counts as part of that line. */
void yyerror(const char *message)
{
  fprintf(stderr, "calc: line %d: %s\n", token_line, message);
}

int main(void)
{
  int status = yyparse();

  return status != 0 || yynerrs != 0;
}
