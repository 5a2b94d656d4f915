/* Desk calculator: typed values, precedence, error recovery, trailing code. */
%{
#include <stdlib.h>
double memory[26];
int yylex(void);
void yyerror(const char *);
%}
%union {
  double number;
  int slot;
}
%token <number> NUMBER
%token <slot> REGISTER
%token PRINT CLEAR
%type <number> expr
%right '='
%left '+' '-'
%left '*' '/' '%'
%right '^'
%right NEG
%%
session	: /* empty */
	| session line
	;
line	: '\n'
	| expr '\n'		{ printf("%g\n", $1); }
	| PRINT expr ';' '\n'	{ printf("= %g\n", $2); }
	| CLEAR '\n'		{ int i; for (i = 0; i < 26; i++) memory[i] = 0; }
	| error '\n'		{ yyerrok; }
	;
expr	: NUMBER
	| REGISTER		{ $$ = memory[$1]; }
	| REGISTER '=' expr	{ $$ = memory[$1] = $3; }
	| expr '+' expr		{ $$ = $1 + $3; }
	| expr '-' expr		{ $$ = $1 - $3; }
	| expr '*' expr		{ $$ = $1 * $3; }
	| expr '/' expr		{ $$ = $3 == 0 ? 0 : $1 / $3; }
	| expr '%' expr		{ $$ = (long)$1 % (long)$3; }
	| expr '^' expr		{ double r = 1; int n = (int)$3; while (n-- > 0) r *= $1; $$ = r; }
	| '-' expr %prec NEG	{ $$ = -$2; }
	| '(' expr ')'		{ $$ = $2; }
	;
%%
#include <stdio.h>
void yyerror(const char *s) { fprintf(stderr, "%s\n", s); }
