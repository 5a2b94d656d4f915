// Which of a few macro names a piece of C text mentions and which it
// defines: the scan that decides whether the parser defines byacc's macros.
#include <gtest/gtest.h>

#include <cstring>

#include "support/macro_scan.h"

namespace {

const char *const names[] = {"YYLEX_DECL", "YYERROR_CALL"};

struct mention_case {
  const char *text;
  unsigned mentioned;
  unsigned defined;
};

const mention_case cases[] = {
    {"", 0, 0},
    {"static int YYLEX_DECL();", 1, 0},
    {"{ YYERROR_CALL(\"bad\"); }", 2, 0},
    {"int YYLEX_DECL(); void f(void) { YYERROR_CALL(m); }", 3, 0},
    {"#define YYLEX_DECL() yylex(void)\n", 1, 1},
    {"  #  define YYERROR_CALL(m) report(m)\nYYLEX_DECL", 3, 2},
    {"#ifndef YYLEX_DECL\n#endif", 1, 0},            // tested, not defined
    {"#define OTHER YYLEX_DECL", 1, 0},              // in another macro's body
    {"x = 1; #define YYLEX_DECL", 1, 0},             // '#' not opening a line
    // Not mentions at all:
    {"/* YYLEX_DECL() */ int x;", 0, 0},
    {"// YYLEX_DECL()\nint x;", 0, 0},
    {"const char *s = \"YYLEX_DECL()\";", 0, 0},
    {"char c = 'Y'; int MYYLEX_DECL, YYLEX_DECLS, YYLEX_DEC;", 0, 0},
    {"/* a comment that runs to the end YYLEX_DECL", 0, 0},
};

TEST(MacroScan, MentionsAndDefinitions) {
  for (const mention_case &c : cases) {
    macro_mentions found;
    scan_macro_mentions(c.text, std::strlen(c.text), names, 2, found);
    EXPECT_EQ(found.mentioned, c.mentioned) << c.text;
    EXPECT_EQ(found.defined, c.defined) << c.text;
  }
}

// Findings add up over the texts of one grammar.
TEST(MacroScan, AddsToWhatWasFound) {
  macro_mentions found;
  const char first[] = "#define YYERROR_CALL(m) f(m)";
  const char second[] = "int YYLEX_DECL();";
  scan_macro_mentions(first, sizeof first - 1, names, 2, found);
  scan_macro_mentions(second, sizeof second - 1, names, 2, found);
  EXPECT_EQ(found.mentioned, 3u);
  EXPECT_EQ(found.defined, 2u);
}

}  // namespace
