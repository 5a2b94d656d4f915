/* Three actions on 'd' after 'c': shifting for x and reducing to a are
   both possible after 'a' ("a c d" is ambiguous), while reducing to b
   needs the left context 'b', so it gets an example of its own.
   kinds: ambiguous lr1 */
%%
s : 'a' a 'd' | 'b' b 'd' | 'a' b 'e' | 'b' a 'e' | 'a' x | 'b' x ;
a : 'c' ;
b : 'c' ;
x : 'c' 'd' ;
