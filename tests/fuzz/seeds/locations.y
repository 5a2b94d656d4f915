/* Location references and a pure parser. */
%{
int yylex(void);
void yyerror(const char *message);
%}
%pure_parser
%token WORD NUMBER
%%
doc   : items                 { $$ = @1.first_line; }
      ;
items : items item            { $$ = $1 + $2; }
      | item
      ;
item  : WORD                  { $$ = @1.last_column - @1.first_column; }
      | NUMBER '=' NUMBER     { $$ = $1 == $3; }
      | '[' items ']'         { $$ = $2; }
      ;
%%
/* trailing text */
