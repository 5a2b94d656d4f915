/* Every conflict settled by precedence, %prec and %nonassoc: no block.
   kinds: */
%left '+'
%left '*'
%nonassoc '<'
%right UMINUS
%%
e : e '+' e | e '*' e | e '<' e | '-' e %prec UMINUS | 'x' ;
