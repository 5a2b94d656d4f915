/* Deliberate conflicts: dangling else (shift/reduce) and a reduce/reduce pair. */
%token IF THEN ELSE X Y
%expect 1
%%
stmt : IF X THEN stmt
     | IF X THEN stmt ELSE stmt
     | a Y
     | b Y
     | X
     ;
a : X X ;
b : X X ;
