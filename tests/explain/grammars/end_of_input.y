/* A reduce/reduce conflict on the end of input, after an empty prefix.
   kinds: ambiguous */
%%
s : a | b ;
a : /* empty */ ;
b : /* empty */ ;
