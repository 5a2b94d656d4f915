/* kinds: ambiguous */
%%
s : 'p' a 'q' ;
a : 'x' | 'x' ;
