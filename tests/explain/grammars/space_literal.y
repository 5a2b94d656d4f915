/* A literal that holds a blank, in the example and the derivations.
   kinds: ambiguous */
%%
list : /* empty */ | list item ;
item : ' ' | ' ' ' ' ;
