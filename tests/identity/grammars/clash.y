/* Conflicts left to the defaults, %nonassoc errors and a dangling else. */
%token ID NUM IF THEN ELSE WHILE DO
%nonassoc EQ
%left '+'
%expect 3
%%
prog	: stmts
	;
stmts	: stmt
	| stmts ';' stmt
	;
stmt	: IF expr THEN stmt
	| IF expr THEN stmt ELSE stmt
	| WHILE expr DO stmt
	| ID '=' expr
	| expr
	| /* empty */
	;
expr	: expr EQ expr
	| expr '+' expr
	| expr '-' expr
	| ID
	| NUM
	| '(' expr ')'
	| ID '(' args ')'
	;
args	: expr
	| args ',' expr
	| ID
	;
