%token NUM ID
%left '+'
%right '^'
%nonassoc '<'
%%
s : e | d | u | m ;
e : e '+' e | e '^' e | e '<' e | e '*' e | '-' e %prec '^' | NUM ;
d : 'i' d | 'i' d 'e' d | ID ;
u : u '+' u | 'j' u ;
m : 'a' x 'd' | 'b' y 'd' | 'a' y 'f' | 'b' x 'f' | a 't' | b 't' ;
x : 'c' ;
y : 'c' ;
a : 'z' | ;
b : 'z' | ;
