/* The semantic-parser mode with guards. */
%{
#define MAX 10
%}
%semantic_parser
%token DIGIT LETTER
%%
line : seq                       { yyval = $1; }
     ;
seq  : seq DIGIT %guard $2 < MAX; { $$ = $1 * 10 + $2; }
     | DIGIT
     | LETTER %guard { $1 != 0 }
     ;
