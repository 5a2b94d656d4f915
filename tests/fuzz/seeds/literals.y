/* Character literals with escapes and explicit token numbers. */
%token '\n' '\t' '\\' '\'' '"' '\0' '\177' 'a' NAME 1000 OTHER 2000
%left '+'
%right '='
%%
input : input entry
      | entry
      ;
entry : NAME '=' value '\n'
      | '\t' value '\\'
      | '\'' '"' '\0'
      | '\177' 'a' OTHER
      ;
value : value '+' value
      | NAME
      ;
