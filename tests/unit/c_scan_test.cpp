// The file-scope questions about the grammar's C text: which texts declare
// the function yyerror, which typedef YYSTYPE, and which headers they
// include.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/c_scan.h"

namespace {

struct scan_case {
  const char *text;
  bool declares;
};

const scan_case function_cases[] = {
    {"void yyerror(char *);", true},
    {"int yyerror(const char *, ...);", true},
    {"static void yyerror(const char *s)\n{\n  puts(s);\n}\n", true},
    {"extern int\nyyerror (const char *);", true},
    {"void (yyerror)(char *);", true},
    {"yyerror(s) char *s; { puts(s); }", true},              // old-style definition
    {"#define yyerror(m) report(m)", true},                  // function-like macro
    {"#  define yyerror(m) \\\n report(m)", true},
    {"extern \"C\" {\nvoid yyerror(const char *);\n}", true},  // a linkage block is file scope
    // After a body, whatever hides a brace in it (a string, a character
    // constant, a comment) leaves the scan at file scope again:
    {"void f(void) { puts(\"}\"); }\nint yyerror(void);", true},
    {"void f(void) { char c = '{'; }\nvoid yyerror(char *);", true},
    {"void f(void) { /* { */ }\nvoid yyerror(char *);", true},
    {"void f(void) { // {\n}\nvoid yyerror(char *);", true},
    {"extern \"C\" { void g(void) { } void yyerror(char *); }", true},
    // A directive inside a body counts; a '#' that does not begin a line
    // is no directive:
    {"void f(void) {\n#define yyerror(m) report(m)\n}", true},
    {"void f(void) {\n  /* c */ #define yyerror(m) report(m)\n}", true},
    {"void f(void) { \"{\"; } } void yyerror(char *);", true},    // a stray '}' at file scope
    {"int x; /* a comment */ void yyerror(char *);", true},
    // Not declarations at file scope:
    {"", false},
    {"void f(void) { yyerror(\"x\"); }", false},             // a call in a body
    {"struct s { void (*yyerror)(char *); };", false},      // a member
    {"/* void yyerror(char *); */", false},
    {"// void yyerror(char *);\nint x;", false},
    {"const char *s = \"yyerror(\";", false},
    {"char c = 'y'; int yyerror_count(void);", false},       // another name
    {"#define yyerror my_error", false},                     // an object-like macro
    {"#include \"yyerror(.h\"", false},
    {"int v = s.yyerror(1);", false},
    {"void f(void) { if (1) { } }\nint yyerror;", false},   // an object
    {"#if 0\n#endif\nint n = 1e+5; int m = sizeof yyerror;", false},
    {"void f(void) { x; #define yyerror(m) }", false},
    {"void f(void) { void yyerror(char *);", false},             // a body the text ends in
    {"#define X \\\n  yyerror(a)\nint y;", false},              // the directive goes on
};

bool declares_function(const char *text, const char *name) {
  file_scope_names names;
  scan_file_scope(text, names);
  return names.functions.count(name) != 0;
}

bool declares_typedef(const char *text, const char *name) {
  file_scope_names names;
  scan_file_scope(text, names);
  return names.typedefs.count(name) != 0;
}

TEST(CScan, DeclaresFunction) {
  for (const auto &c : function_cases)
    EXPECT_EQ(declares_function(c.text, "yyerror"), c.declares) << c.text;
}

const scan_case typedef_cases[] = {
    {"typedef double YYSTYPE;", true},
    {"typedef union { int i; double d; } YYSTYPE;", true},
    {"typedef struct value { int n; } VALUE, YYSTYPE;", true},
    {"typedef char YYSTYPE[8];", true},
    {"typedef int (YYSTYPE);", true},
    {"#define YYSTYPE double", false},                       // the macro guards itself
    {"YYSTYPE v; typedef YYSTYPE other;", false},            // YYSTYPE is used, not declared
    {"typedef int t; YYSTYPE x;", false},
    {"void f(void) { typedef double YYSTYPE; }", false},     // not at file scope
    {"/* typedef double YYSTYPE; */", false},
};

TEST(CScan, DeclaresTypedef) {
  for (const auto &c : typedef_cases)
    EXPECT_EQ(declares_typedef(c.text, "YYSTYPE"), c.declares) << c.text;
}

// The headers included by quoted name, in order; a system header and text
// that only looks like a directive are not.
TEST(CScan, QuotedIncludes) {
  const struct {
    const char *text;
    std::vector<std::string> includes;
  } cases[] = {
      {"#include \"a.h\"\n#  include \"dir/b.h\" /* c */\n", {"a.h", "dir/b.h"}},
      {"#include <stdio.h>\n#include \"x.h\"", {"x.h"}},
      {"int n; #include \"not.h\"\n/* #include \"no.h\" */\nchar *s = \"#include \\\"s.h\\\"\";", {}},
      {"#define H \"h.h\"\n#include H\n#import \"m.h\"", {}},
      {"#if 0\n#include \"off.h\"\n#endif\n", {"off.h"}},  // directives are not evaluated
  };
  for (const auto &c : cases) {
    file_scope_names names;
    scan_file_scope(c.text, names);
    EXPECT_EQ(names.includes, c.includes) << c.text;
  }
}

}  // namespace
