/* kinds: two */
%%
s : a 'x' 'y' | b 'x' 'z' ;
a : 'w' ;
b : 'w' ;
