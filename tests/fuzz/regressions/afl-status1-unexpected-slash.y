/*000000000000000000*/
%token T U V
%%p:a b c C
a: /*0000000*/ | a T ;
b : /*0000000*/ | U b ;
c : a b | V ;
d : c c: a b c d
C
a : /