// The headers that the grammar's C text includes, found as the compiler
// finds a quoted include: beside the including file, then in the -I
// directories in order; a header found nowhere, or not a file, is passed
// over, and headers that include each other are each read once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/c_scan.h"
#include "support/included_headers.h"
#include "support/settings.h"
#include "test_files.h"

namespace {

// A tree of headers in a directory of its own under the test files.
class header_tree : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test_files::directory() + "/headers-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    ::mkdir(root_.c_str(), 0700);
    include_directories.clear();
  }
  void TearDown() override { include_directories.clear(); }

  std::string path(const std::string &name) const { return root_ + "/" + name; }
  void directory(const std::string &name) const { ::mkdir(path(name).c_str(), 0700); }
  void header(const std::string &name, const std::string &text) const {
    std::FILE *stream = std::fopen(path(name).c_str(), "w");
    ASSERT_NE(stream, nullptr) << name;
    std::fputs(text.c_str(), stream);
    std::fclose(stream);
  }
  // The functions that the C text `text`, lying in `text_directory`,
  // declares through the headers it includes.
  std::set<std::string> declared(const std::string &text, const std::string &text_directory) {
    file_scope_names names;
    scan_file_scope(text, names);
    scan_included_headers(names, path(text_directory));
    return names.functions;
  }

  std::string root_;
};

TEST_F(header_tree, FoundBesideTheTextBeforeTheIncludeDirectories) {
  directory("src");
  directory("inc");
  header("src/errors.h", "int yyerror(const char *, ...);\n");
  header("inc/errors.h", "int yylex(void);\n");
  include_directories = {path("inc")};
  EXPECT_EQ(declared("#include \"errors.h\"\n", "src"), (std::set<std::string>{"yyerror"}));
}

TEST_F(header_tree, IncludeDirectoriesInTheirOrder) {
  directory("first");
  directory("second");
  header("first/lexer.h", "int yylex(void);\n");
  header("second/lexer.h", "int yyshadowed(void);\n");
  header("second/errors.h", "void yyerror(char *);\n");
  include_directories = {path("first"), path("second")};
  EXPECT_EQ(declared("#include \"lexer.h\"\n#include \"errors.h\"\n", "."),
            (std::set<std::string>{"yylex", "yyerror"}));
}

TEST_F(header_tree, NestedHeadersBesideTheirIncluderAndCyclesEnd) {
  directory("inc");
  directory("inc/more");
  header("inc/top.h", "#include \"more/a.h\"\n");
  header("inc/more/a.h", "#include \"b.h\"\nint yylex(void);\n");
  header("inc/more/b.h", "#include \"a.h\"\nvoid yyerror(const char *);\n");
  include_directories = {path("inc")};
  EXPECT_EQ(declared("#include \"top.h\"\n", "."), (std::set<std::string>{"yylex", "yyerror"}));
}

TEST_F(header_tree, MissingHeadersDirectoriesAndSystemHeadersArePassedOver) {
  directory("src");
  directory("src/dir.h");
  header("src/stdio.h", "int yyerror(void);\n");  // named only by <stdio.h>
  include_directories = {path("nowhere")};
  EXPECT_EQ(declared("#include \"missing.h\"\n#include \"dir.h\"\n#include <stdio.h>\n", "src"),
            std::set<std::string>{});
}

}  // namespace
