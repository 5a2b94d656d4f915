/* A conflict on the error token itself: an error statement, or an empty
   option before it. kinds: ambiguous */
%token ID
%%
list : /* empty */ | list stmt ;
stmt : ID | error | opt error ;
opt : /* empty */ ;
