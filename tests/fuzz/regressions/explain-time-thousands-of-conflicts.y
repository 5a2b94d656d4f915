%{
static long acc;
%}
%token T0 T1 T2 T3 T4 T5 T6 T7 T8 T9 T10 T11
%nonassoc T10 T11 
%%
n0 : T1 n31 {  }
    | n29 n49 { acc += $2; acc--; acc += $1; } n38 T2 n28 {  }
    | T5
    ;
n1 : T5 T8 { $$ = 76; }
    | n54 n56 n26 n31 n24 { acc--; acc += $3; acc--; }
    ;
n2 : n9 n37 n55
    | T3 { acc += $1; acc--; }
    ;
n3 : n30 n22 n38
    | n15 n47 T10 {  }
    | { acc--; acc--; } T3 %prec T7
    | { acc--; }
    ;
n4 : n0 n10 n9 n59 { $$ = 69; $$ = 49; $$ = 31; }
    | n14 n31 n57 n41 n7 { acc += $2; acc += $2; acc += $1; }
    | n50
    ;
n5 : n55 n40 %prec T5 { acc += $1; }
    ;
n6 : n58 T6 n56 n0 n18 { acc += $1; }
    | n10 T6 T6 { acc--; } n15 {  }
    | n37 n58 n40 n1 { acc--; $$ = 27; $$ = 66; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    | n10 n7 n32 { acc += $2; }
    ;
n7 : n43 n15 { acc += $1; $$ = 56; }
    | n46 n42 n9 n49 {  } n47 { acc += $1; $$ = 45; }
    | T1
    ;
n8 : 
    ;
n9 : n47 n38 n12 n35 {  }
    | n14 n20
    | n26 { acc--; acc--; } n34
    | n33 n38 T8 {  } n47 n34 %prec T4 { $$ = 0; }
    ;
n10 : n31 { acc += $1; acc += $1; }
    | n23 n16 n44 T1 { $$ = 53; $$ = 91; acc--; }
    | n38
    ;
n11 : n53 n35 { { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    ;
n12 : n40 {  }
    | n22 n43 { acc--; acc--; acc--; }
    ;
n13 : n50 %prec T9 { acc--; acc--; $$ = 81; }
    | n34 n32
    | n56 { acc += $1; acc--; }
    ;
n14 : { acc--; acc--; } T0 n19 {  } n44 T11 T11
    | n9 n27 n27 T7 { acc--; acc += $4; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    ;
n15 : { acc--; } n37 n32 { acc += $2; }
    | T0 T11 n49 n6 {  }
    ;
n16 : 
    | n43
    | n28 n22 T5 T7 n57 {  }
    | {  }
    ;
n17 : n30 { acc += $1; acc--; } T2 n42 T1 { acc += $1; $$ = 59; }
    | n23 n0 n47 { acc--; acc += $2; }
    ;
n18 : n4 n32 n7
    ;
n19 : n21 n16 n31 n53
    | { $$ = 49; acc--; }
    | n49 n25 n10 %prec T8
    ;
n20 : n39 T6 { acc--; acc--; acc += $2; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } } n44
    | n45 n44 n49 n59 { acc += $1; $$ = 93; acc--; }
    | n25 n40 T10 { acc += $2; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } } n27 T0
    ;
n21 : { acc--; acc--; } n50
    ;
n22 : n13 T5 n22 n19 n13
    | T2 n28 %prec T11 { acc--; acc += $2; }
    | n49 n35 n30 n56 {  } n45 { acc += $5; }
    | T4 n38 T4 { acc--; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } } n39 n8 {  }
    ;
n23 : n25 n24 n3 T5 n53 %prec T8 { acc += $2; acc += $5; $$ = 65; }
    | n44 n19
    | n54 n3 n47 n57 {  }
    | {  }
    ;
n24 : 
    | n21 n47 T7 T1 { acc += $2; }
    | n52 { acc--; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    ;
n25 : n21 T8 n22 n20 T4
    | n4 n26 T0
    ;
n26 : n59 %prec T4 { acc--; acc--; acc--; }
    | n26 {  }
    ;
n27 : n56 n35 n26 n25 { $$ = 68; acc += $3; }
    | n25 {  } n59 { acc--; } T0 n3
    | n9 T7 n52 T5 n9
    | n42
    ;
n28 : T0 n8 n36 n5 { $$ = 39; acc += $4; acc--; }
    | n7 %prec T2
    | T10 T10 n23
    ;
n29 : T10 n59 n43 %prec T9
    | n58 n39
    ;
n30 : n23 {  }
    | 
    ;
n31 : {  } n20 n34 n54 %prec T3 { acc--; acc += $3; $$ = 25; }
    | n41 T3 T4 n2 { $$ = 20; acc--; acc += $3; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    ;
n32 : n23 n2 { acc--; acc--; acc += $2; } n19 n29 { $$ = 7; acc += $4; }
    | T1
    | n28 %prec T2 {  }
    ;
n33 : n5 n6
    ;
n34 : { $$ = 69; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    | n9 { acc += $1; acc--; }
    ;
n35 : n2
    | { $$ = 51; acc--; }
    ;
n36 : n42 T4 n24 { acc--; acc--; acc += $2; } n2 { $$ = 83; acc += $3; }
    | n31 n19
    | n29
    | n26
    ;
n37 : n37 { $$ = 53; $$ = 37; acc += $1; }
    ;
n38 : T10 n51 n17 T10 %prec T5
    ;
n39 : n13 n58 n5 n1 n16 { acc += $5; }
    ;
n40 : n17 {  } n10 n0
    | n38 n40 { acc += $2; acc += $1; } n1 n45 n27
    | { $$ = 3; }
    | {  } n22 n24 { acc += $1; } n36 { $$ = 17; }
    ;
n41 : n50 n24 {  } T9 n33 n49
    | %prec T7 { $$ = 88; }
    ;
n42 : {  } n39 n1 n38 n48 %prec T3 { acc += $4; $$ = 60; acc += $4; }
    | n24 n15 n44 { acc--; acc--; acc += $2; } n16 n26 {  }
    | n35 n43 n8 T4
    | n17 { acc--; }
    ;
n43 : { acc--; } n8 n53
    | %prec T1 { $$ = 50; $$ = 56; }
    ;
n44 : n33 n26 n40 n53 { acc += $1; $$ = 60; { const char *s = "}{$1\"@"; acc += s[0] + '}'; /* } $$ */ } }
    ;
n45 : n36 n31
    | n18 T6 T5 %prec T9
    | n41 n55 n23 n23
    | {  } n36 n27 { acc += $1; acc--; } T1 n58 { acc--; }
    ;
n46 : T3 { $$ = 94; acc += $1; }
    | %prec T3 { $$ = 10; }
    | n21 n54 { $$ = 96; }
    ;
n47 : n58 n34 n12 n13 T7 { acc--; acc--; }
    ;
n48 : n53 n1 n30 n57 { $$ = 71; acc += $3; $$ = 14; }
    | n10 n49 n8 n35 n37 %prec T7
    | n7 %prec T10
    ;
n49 : %prec T11 { acc--; acc--; }
    | T11 n55 n3 n18 n10 { acc += $2; }
    ;
n50 : n22 T11 n17 n41 n42
    | T7 n58 n59 n11 n59 { acc--; acc += $2; }
    ;
n51 : {  } n35 n17 T0 n45 n43 { acc--; $$ = 60; }
    ;
n52 : 
    | n18 { acc--; } n12 n7
    ;
n53 : n29 n25 n25 { acc--; } n35 T10 { acc += $5; $$ = 78; }
    ;
n54 : T5 { acc += $1; }
    | n34 n9 T7
    | %prec T4 {  }
    ;
n55 : {  } n59
    | n11 { acc--; acc--; acc += $1; } n1
    | n29 n26 { acc--; acc += $2; } n8 { acc += $2; } T0 { acc += $3; acc--; acc--; }
    | n41
    ;
n56 : n56 T3 n17 n18 { acc += $2; acc += $3; }
    | n30
    | n23 n28 T8 {  } n34 { acc += $3; }
    | {  } T6 n30 n10
    ;
n57 : T2 n27 n25 {  } n7 n27
    | n56 n1 n47 n34 n13 {  }
    | %prec T4
    | n47
    ;
n58 : {  }
    | 
    ;
n59 : n31 { acc += $1; acc += $1; }
    | n32 n59 n1 n43 n27 { acc--; $$ = 90; acc += $3; }
    ;
%%
/* trailing text */
long trailing_value(void) { return acc; }
