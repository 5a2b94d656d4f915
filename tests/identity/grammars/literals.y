/* Token numbering: explicit numbers, escaped literals, dotted names. */
%token WORD 300 NUMBER
%token LINE.END
%token '\n' '\t' '\\' '\'' '"' '\001' '\177' '{'
%nonassoc '<' '>'
%left ',' 
%start list
%%
list	: item
	| list ',' item
	| list '\n' item
	;
item	: WORD
	| NUMBER '\t' NUMBER
	| '\\' WORD '\''
	| '"' WORD '"'
	| '{' list '}'
	| item '<' item
	| item '>' item
	| '\001' LINE.END '\177'
	;
