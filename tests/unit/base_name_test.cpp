// Output base names derived from grammar paths and -o values.
#include <gtest/gtest.h>

#include "support/files.h"

namespace {

struct base_name_case {
  const char *path;
  const char *base;
};

const base_name_case base_name_cases[] = {
    {"calc.y", "calc"},
    {"calc.tab.y", "calc"},         // only the part before the first dot
    {"verylongname.y", "verylong"}, // cut to eight characters
    {"noext", "noext"},
    {"", "ytab    "},               // empty path: blank-padded ytab
    {"C:\\GRAM\\CALC.Y", "CALC"},   // after the last backslash
    {"out\\parse.cpp", "parse"},
    {"C:x.y", "C:x"},               // ':' separates nothing
    {"src/gram.y", "src/gram"},     // '/' stays in the base
    {"out/parse.c", "out/parse"},   // the cut applies to the file name only
    {"out/dir/gram.c", "out/dir/gram"},
    {"src/verylongname.y", "src/verylong"},
    {"./calc.y", "./calc"},         // a dot before the last '/' is no suffix
    {"../g/calc.y", "../g/calc"},
    {"a.b/c", "a.b/c"},
    {"dir.d/x\\y.z", "y"},          // the backslash cut comes first
    {"top\\sub.d/x.y", "sub.d/x"},  // a '/' after the last backslash still counts
};

TEST(MakeBaseName, Table) {
  for (const auto &c : base_name_cases)
    EXPECT_EQ(make_base_name(c.path), c.base) << "path \"" << c.path << "\"";
}

}  // namespace
