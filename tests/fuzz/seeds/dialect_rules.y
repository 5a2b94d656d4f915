/* Blocks of C text in the rules section, %empty, %precedence and
   %name-prefix, as grammars written for other yaccs have them. */
%{
#include <stdio.h>
%}
%name-prefix "calc_"
%token NUM
%precedence '='
%left '+'
%precedence NEG
%%
%{
static int depth;
%}
input : %empty
      | input line
      ;
%{
static void note(void) { ++depth; }
%}
line  : '\n'
      | expr '\n'       { note(); }
      ;
expr  : NUM
      | expr '+' expr   { $$ = $1 + $3; }
      | '-' expr %prec NEG { $$ = -$2; }
      | expr '=' expr
      ;
