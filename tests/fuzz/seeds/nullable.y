/* Nullable chains, left and right recursion, and an unused nonterminal path. */
%token T U V
%%
top : a b c d
    ;
a : /* empty */ | a T ;
b : /* empty */ | U b ;
c : a b | V ;
d : c c | ;
