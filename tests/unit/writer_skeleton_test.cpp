// Recognition of the skeleton lines that -l drops.
#include <gtest/gtest.h>

#include "support/text_buffer.h"
#include "writer/skeleton.h"

namespace {

TEST(LineDirective, Table) {
  struct line_case {
    const char *line;
    bool directive;
  };
  const line_case cases[] = {
      {"#line 12 \"calc.y\"\n", true},
      {"  \t#   line 3\n", true},
      {"x = 1;  # line\n", true},     // the first '#' decides, wherever it is
      {"#\tlineno\n", true},          // only the start of the word is looked at
      {"#lin\n", false},
      {"#define YYLINE 1\n", false},
      {"a # b #line 4\n", false},     // first '#' is followed by "b"
      {"no directive here\n", false},
      {"\n", false},
  };
  for (const line_case &c : cases) EXPECT_EQ(is_line_directive(c.line), c.directive) << c.line;
}

}  // namespace
