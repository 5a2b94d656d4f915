/* Declarations between rules, %nterm and alternate keyword spellings. */
%term PLUS
%0 MINUS
%< PLUS
%> MINUS
%2 EQ
%nterm start other
%%
start : other PLUS other %= PLUS
      | other EQ other
      ;
%type <int> other
%token EXTRA
other : EXTRA
      | MINUS other
      ;
%%
int unused;
