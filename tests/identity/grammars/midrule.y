/* Mid-rule actions, locations, explicit value types and empty rules. */
%{
#define YYLTYPE_IS_LOCAL 1
int depth;
%}
%union { int n; char *text; }
%token <text> NAME
%token <n> INT
%token BEGIN_ END_ LET IN
%type <n> block stmts stmt value
%%
block	: BEGIN_ { depth++; } stmts END_ { depth--; $$ = $3; }
	;
stmts	: /* empty */ { $$ = 0; }
	| stmts stmt ';' { $$ = $1 + $2; }
	;
stmt	: LET NAME { $<n>$ = @2.first_line; } '=' value IN { $<text>$ = $2; } value
		{ $$ = $<n>3 + $5 + $8; }
	| value
	| block
	| NAME '(' ')' { $$ = @1.first_column; }
	;
value	: INT
	| '(' stmt ')' = { $$ = $2; }
	| '-' value { $$ = -$2; } 
	;
%%
