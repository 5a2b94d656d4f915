/* %nonassoc makes '<' an error after "e '<' e", which removes the only
   way into the state where 'x' is in conflict: no example can reach it.
   kinds: unreachable */
%nonassoc '<'
%%
s : e | t ;
t : e '<' e '<' 'z' | e '<' e '<' v 'x' ;
e : e '<' e | 'x' ;
v : /* empty */ ;
