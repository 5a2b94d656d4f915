/* Semantic-parser mode: guards, attribute file and the extra tables. */
%semantic_parser
%{
typedef struct { int kind; int value; } node;
%}
%union { int value; node *tree; }
%token <value> NUM
%token ID PLUS TIMES
%type <value> sum product factor
%left PLUS
%left TIMES
%%
sum	: sum PLUS product %guard $1 >= 0; { $$ = $1 + $3; }
	| product
	;
product	: product TIMES factor %guard { $3 != 0 } { $$ = $1 * $3; }
	| factor
	;
factor	: NUM
	| ID %guard yylsp[0].first_line > 0; { $$ = @1.first_line; }
	| '(' sum ')' { $$ = $2; }
	;
%%
int checked;
