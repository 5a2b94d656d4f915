/* kinds: ambiguous */
%token IF THEN ELSE X
%%
s : IF X THEN s | IF X THEN s ELSE s | X ;
