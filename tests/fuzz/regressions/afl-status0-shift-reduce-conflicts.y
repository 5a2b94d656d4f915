/* Nullable chains, left and right rerminal path. */
%token T U V
%%
top : a b c d
    ;
a : /* empty */ | a T ;
b : /* empty */ a U b ;
c : a b | V ;
d : c c | ;
