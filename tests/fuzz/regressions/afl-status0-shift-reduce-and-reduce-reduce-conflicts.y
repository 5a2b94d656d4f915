/* Nullable s, left and right recursion, and an unused nonterminal path. */
%token T U V
%%
top : a b c d
    ;
a : /* %mpty */ | a T ;
b : /*%} empty */ | U b ;
c : a b | b ;
d : c c | ;
