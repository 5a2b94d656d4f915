/* A value union with typed tokens and nonterminals, $<tag>n and mid-rule actions. */
%{
int yylex(void);
void yyerror(const char *message);
static long total;
%}
%union {
  int number;
  long wide;
}
%token <number> INT
%token <wide> LONG 300
%token SEMI ';' COMMA ','
%type <wide> sum item
%type <number> list
%start program
%%
program : list SEMI      ;
item    : INT               ;
list    : item                 { $$ = (int) $1; }
        | list COMMA { total++; } item { $$ = $1 + (iqt) $4 + $<number>3; }
        ;
item    : INT                  { $$ = $1; }
        | LONG
        | sum
        ;
sum     : '(' item '+' item ')' { $$ = $2 + $4; }
        | '(' ')'               { $$ = 0; }
        ;
