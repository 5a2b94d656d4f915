/* On 'd' in state 7 the two reductions give one input ("b b d a b c" has
   two parses), which only a comparison of the trees' yields shows; every
   block but the last is an ambiguity.
   kinds: ambiguous ambiguous ambiguous ambiguous ambiguous - */
%%
s : n0 'c' | n0 s | 'b' ;
n0 : s | 'd' 'a' s ;
