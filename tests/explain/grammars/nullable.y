/* A conflict behind nullable nonterminals: "opt" and "mods" derive the
   empty string, so 'x' can follow either empty list. kinds: ambiguous */
%%
s : mods item | mods opt item ;
mods : /* empty */ | mods 'm' ;
opt : /* empty */ ;
item : 'x' ;
