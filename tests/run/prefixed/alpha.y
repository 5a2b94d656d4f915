/* Sums of whole numbers, with locations; built with -p alpha_ -b alpha. */
%{
#include <stdio.h>
long alpha_result;
%}
%union { long number; }
%token <number> NUM
%type <number> sum
%left '+'
%%
input   : sum           { alpha_result = $1; printf("alpha %ld at %d-%d\n", $1, @1.first_column, @1.last_column); }
        ;
sum     : NUM
        | sum '+' sum   { $$ = $1 + $3; }
        ;
