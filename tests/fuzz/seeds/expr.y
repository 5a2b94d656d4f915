/* Integer expressions with precedence, unary minus and error recovery. */
%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *message);
%}
%token NUM ID
%left '+' '-'
%left '*' '/' '%'
%right '^'
%nonassoc UMINUS
%%
lines :            { $$ = 0; }
      | lines line { $$ = $1 + 1; }
      ;
line  : expr '\n'  { printf("%d\n", $1); }
      | error '\n' { yyerrok; }
      ;
expr  : expr '+' expr { $$ = $1 + $3; }
      | expr '-' expr { $$ = $1 - $3; }
      | expr '*' expr { $$ = $1 * $3; }
      | expr '/' expr { $$ = $3 ? $1 / $3 : 0; }
      | expr '%' expr { $$ = $3 ? $1 % $3 : 0; }
      | expr '^' expr { $$ = $1 ^ $3; }
      | '-' expr %prec UMINUS { $$ = -$2; }
      | '(' expr ')'  { $$ = $2; }
      | NUM
      | ID            { $$ = $1 * 2; }
      ;
%%
int yylex(void) { return 0; }
void yyerror(const char *message) { fprintf(stderr, "%s\n", message); }
