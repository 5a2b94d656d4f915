/* The declarations, literals and aliases that other yaccs' grammars use. */
%pure-parser
%locations
%debug
%error-verbose
%token-table
%ident "dialect.y 1.0"
%expect 1
%expect-rr 0
%parse-param { struct context *ctx }
%parse-param { int (*callback)(int) }
%lex-param { void *scanner }
%{
struct context;
%}
%union { int n; const char *s; }
%token <n> NUM 300 "number"
%token EQ "==" NE "!="
%token <s> NAME "identifier"
%type <n> expr
%left "==" "!=" '<='
%left "+" '-'
%%
input : /* empty */             { @$.first_line = 1; },
      | input stmt
      ;
stmt  : "identifier" "=" expr ";"       { @$ = @1; }
      | "if" expr "then" stmt
      | "if" expr "then" stmt "else" stmt
      ;
expr  : expr "+" expr           { $$ = $1 + $3; }
      | expr '-' expr           { $$ = $1 - $3; }
      | expr "==" expr          { $$ = $1 == $3; }
      | expr NE expr            { $$ = $1 != $3; }
      | expr '<=' expr          { $$ = $1 <= $3; }
      | "(" expr ")"            { $$ = $2; }
      | "number"
      ;
