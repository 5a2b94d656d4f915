%token A B C
%%
s : x_list y_list
  | /* empty */
  ;
x_list : x_list A
       | A
       ;
y_list : B y_list
       | B C
       | C
       ;
