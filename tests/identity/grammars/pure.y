/* A pure parser whose start symbol is not the first rule's. */
%pure_parser
%token KEY VALUE
%start config
%%
entry	: KEY '=' VALUE
	| KEY '=' '[' values ']'
	;
values	: VALUE
	| values ',' VALUE
	;
config	: entries
	;
entries	: /* empty */
	| entries entry ';'
	;
