/* kinds: ambiguous ambiguous ambiguous ambiguous ambiguous ambiguous */
%%
e : e '+' e | e '*' e | '-' e | 'x' ;
