/* ifelse.y: statements with an optional else, and a conflict to study.

   "if c then if c then s else s": does the else belong to the inner or
   to the outer if?  The grammar allows both readings, and quarn reports
   one shift/reduce conflict, which the parser takes as a shift: the else
   goes with the nearest if.  %expect 1 says that this is intended.

       quarn -x -g ifelse.y       explain the conflict; write ifelse.dot
       dot -Tsvg ifelse.dot > ifelse.svg
*/

%token IF THEN ELSE COND OTHER
%expect 1

%%

stmt:     IF COND THEN stmt
        | IF COND THEN stmt ELSE stmt
        | OTHER
        ;
