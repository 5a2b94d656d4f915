/* Products of numbers with a fraction; built with -p beta_ -b beta -t. */
%{
#include <stdio.h>
double beta_result;
%}
%union { double real; const char *unused; }
%token <real> REAL
%type <real> product
%left '*'
%%
input   : product               { beta_result = $1; printf("beta %.2f\n", $1); }
        ;
product : REAL
        | product '*' product   { $$ = $1 * $3; }
        ;
