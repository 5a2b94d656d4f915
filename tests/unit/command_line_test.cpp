// The option scanner in both modes, and the settings parse_command_line
// derives from an argument vector.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "support/diagnostics.h"

namespace {

// One returned value of next_option, with the argument it delivered.
struct scanned {
  // Holds the option letter, '?' for an option that was not recognized, or -1 at the end of the
  // options.
  int letter;
  std::string argument;  // "" when option_argument stays null
  bool operator==(const scanned &) const = default;
};

// One row of the scanner table: the input vector and everything observable after scanning it.
struct scan_case {
  const char *title;
  bool ordered;
  std::vector<std::string> argv;
  std::vector<scanned> results;        // up to and including the -1
  // Index of the first operand once scanning ends. For quarn g.y -v -d the vector becomes quarn -v
  // -d g.y and the index is 3, where g.y now stands.
  int final_next_argument;
  std::vector<std::string> final_argv;  // after the permutation
  std::string messages;                 // standard error
};

// Lets a failed comparison of result vectors print readable pairs; it sits in the namespace of
// scanned so that argument-dependent lookup finds it.
std::ostream &operator<<(std::ostream &out, const scanned &s) {
  return out << "{" << s.letter << ", \"" << s.argument << "\"}";
}

// Builds a writable argv from strings. The scanner reorders the pointers, while the texts stay in
// place. An instance must not be copied, because the copied pointers would still refer to the
// source's texts.
class argument_vector {
 public:
  explicit argument_vector(const std::vector<std::string> &elements) : texts_(elements) {
    // Pointers are taken only after texts_ is complete; growing it later could move the strings
    // and leave these dangling.
    for (auto &text : texts_) pointers_.push_back(text.data());
    // Ends the array with a null pointer, as main's argv does; count() leaves it out.
    pointers_.push_back(nullptr);
  }
  int count() const { return static_cast<int>(texts_.size()); }
  char **data() { return pointers_.data(); }
  // Reads through the pointers, not texts_, so the result shows any permutation the scanner made.
  std::vector<std::string> current() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i) out.emplace_back(pointers_[i]);
    return out;
  }

 private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

// Handles both modes explicitly, so that a row never inherits the mode of the row before it.
void set_order(bool ordered) {
  if (ordered)
    setenv("_POSIX_OPTION_ORDER", "", 1);
  else
    unsetenv("_POSIX_OPTION_ORDER");
}

const int END = -1;

// In the row quarn a -o x b -v, the scan yields 'o' with x, then 'v'. Operands a and b end up
// behind the options in their old order, and the final index 4 points at a.
const scan_case scan_cases[] = {
    {"option then operand", false, {"quarn", "-v", "g.y"},
     {{'v', ""}, {END, ""}}, 2, {"quarn", "-v", "g.y"}, ""},
    {"operand first is moved behind the options", false, {"quarn", "g.y", "-v", "-d"},
     {{'v', ""}, {'d', ""}, {END, ""}}, 3, {"quarn", "-v", "-d", "g.y"}, ""},
    {"operands keep their order, -o takes the next element", false,
     {"quarn", "a", "-o", "x", "b", "-v"},
     {{'o', "x"}, {'v', ""}, {END, ""}}, 4, {"quarn", "-o", "x", "-v", "a", "b"}, ""},
    {"cluster of flags", false, {"quarn", "-vdlty", "g"},
     {{'v', ""}, {'d', ""}, {'l', ""}, {'t', ""}, {'y', ""}, {END, ""}}, 2,
     {"quarn", "-vdlty", "g"}, ""},
    {"attached argument", false, {"quarn", "-ofoo.c"},
     {{'o', "foo.c"}, {END, ""}}, 2, {"quarn", "-ofoo.c"}, ""},
    {"argument letter ends a cluster", false, {"quarn", "-vo", "foo.c", "g"},
     {{'v', ""}, {'o', "foo.c"}, {END, ""}}, 3, {"quarn", "-vo", "foo.c", "g"}, ""},
    {"the argument may look like an option", false, {"quarn", "-o", "-v", "g"},
     {{'o', "-v"}, {END, ""}}, 3, {"quarn", "-o", "-v", "g"}, ""},
    {"a lone dash is an operand", false, {"quarn", "-", "-v"},
     {{'v', ""}, {END, ""}}, 2, {"quarn", "-v", "-"}, ""},
    {"double dash makes the rest operands", false, {"quarn", "a", "--", "-v"},
     {{END, ""}}, 2, {"quarn", "--", "a", "-v"}, ""},
    {"double dash after options and a skipped operand", false,
     {"quarn", "a", "-v", "--", "-d", "b"},
     {{'v', ""}, {END, ""}}, 3, {"quarn", "-v", "--", "a", "-d", "b"}, ""},
    {"no operand at all", false, {"quarn", "-v"}, {{'v', ""}, {END, ""}}, 2, {"quarn", "-v"}, ""},
    {"unknown letter inside a cluster", false, {"quarn", "-xv", "g"},
     {{'?', ""}, {'v', ""}, {END, ""}}, 2, {"quarn", "-xv", "g"},
     "quarn: unrecognized option `-x'\n"},
    {"colon is never an option letter", false, {"quarn", "-:"},
     {{'?', ""}, {END, ""}}, 2, {"quarn", "-:"}, "quarn: unrecognized option `-:'\n"},
    {"unprintable letters are reported by code", false, {"./q", "-\x01\x7f"},
     {{'?', ""}, {'?', ""}, {END, ""}}, 2, {"./q", "-\x01\x7f"},
     "./q: unrecognized option, character code 01\n"
     "./q: unrecognized option, character code 0177\n"},
    {"a negative character code is printed as a signed value", false, {"quarn", "-\xe9"},
     {{'?', ""}, {END, ""}}, 2, {"quarn", "-\xe9"},
     "quarn: unrecognized option, character code 037777777751\n"},
    {"argument missing at the end", false, {"quarn", "g", "-o"},
     {{'o', ""}, {END, ""}}, 2, {"quarn", "-o", "g"},
     "quarn: no argument for `-o' option\n"},
    {"ordered: the first operand ends the options", true, {"quarn", "-v", "g.y", "-d"},
     {{'v', ""}, {END, ""}}, 2, {"quarn", "-v", "g.y", "-d"}, ""},
    {"ordered: double dash", true, {"quarn", "-v", "--", "-d"},
     {{'v', ""}, {END, ""}}, 3, {"quarn", "-v", "--", "-d"}, ""},
    {"ordered: double dash alone", true, {"quarn", "--"}, {{END, ""}}, 2, {"quarn", "--"}, ""},
};

// Scans each case's argument vector to its end (with a guard of two calls
// past the expected results) and compares the codes, arguments, final
// index, permuted vector and messages.
void check_scan_cases(std::span<const scan_case> cases, const char *letters,
                      std::span<const long_option> longs = {}) {
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    set_order(c.ordered);
    reset_option_scanner();
    argument_vector argv(c.argv);
    std::vector<scanned> results;
    testing::internal::CaptureStderr();
    for (std::size_t guard = 0; guard < c.results.size() + 2; ++guard) {
      option_argument = nullptr;
      int code = next_option(argv.count(), argv.data(), letters, longs);
      results.push_back({code, option_argument ? option_argument : ""});
      if (code == END) break;
    }
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(next_argument, c.final_next_argument);
    EXPECT_EQ(argv.current(), c.final_argv);
    EXPECT_EQ(messages, c.messages);
  }
  unsetenv("_POSIX_OPTION_ORDER");
}

TEST(NextOption, Table) { check_scan_cases(scan_cases, "yvdlto:"); }

// Long options beside the letters: looked up by their whole name, with an
// argument after '=' or, for one that requires it, in the next element.
const long_option long_table[] = {
    {"alpha", argument_none, 1000},
    {"beta", argument_required, 1001},
    {"gamma", argument_optional, 1002},
};

const scan_case long_cases[] = {
    {"no argument", false, {"quarn", "--alpha", "g"},
     {{1000, ""}, {END, ""}}, 2, {"quarn", "--alpha", "g"}, ""},
    {"required argument after '='", false, {"quarn", "--beta=x=y", "g"},
     {{1001, "x=y"}, {END, ""}}, 2, {"quarn", "--beta=x=y", "g"}, ""},
    {"required argument as the next element, operands moved behind", false,
     {"quarn", "g", "--beta", "-v", "-v"},
     {{1001, "-v"}, {'v', ""}, {END, ""}}, 4, {"quarn", "--beta", "-v", "-v", "g"}, ""},
    {"optional argument only after '='", false, {"quarn", "--gamma", "g", "--gamma=h"},
     {{1002, ""}, {1002, "h"}, {END, ""}}, 3, {"quarn", "--gamma", "--gamma=h", "g"}, ""},
    {"argument given to an option that takes none", false, {"quarn", "--alpha=1"},
     {{'?', ""}, {END, ""}}, 2, {"quarn", "--alpha=1"},
     "quarn: option `--alpha' takes no argument\n"},
    {"a prefix of a name is not the name", false, {"quarn", "--alp", "--alphabet=2"},
     {{'?', ""}, {'?', ""}, {END, ""}}, 3, {"quarn", "--alp", "--alphabet=2"},
     "quarn: unrecognized option `--alp'\nquarn: unrecognized option `--alphabet'\n"},
    {"required argument missing at the end", false, {"quarn", "g", "--beta"},
     {{1001, ""}, {END, ""}}, 2, {"quarn", "--beta", "g"},
     "quarn: no argument for `--beta' option\n"},
    {"double dash still ends the options", false, {"quarn", "--", "--alpha"},
     {{END, ""}}, 2, {"quarn", "--", "--alpha"}, ""},
    {"ordered: a long option after the first operand is an operand", true,
     {"quarn", "--alpha", "g", "--alpha"},
     {{1000, ""}, {END, ""}}, 2, {"quarn", "--alpha", "g", "--alpha"}, ""},
};

TEST(NextOption, LongOptions) { check_scan_cases(long_cases, "v", long_table); }

// The rows fill this by position, so the member order matters: -vdt gives 1, 1, 1, 0.
struct settings {
  int verbose, defines, debug, yacc;
  std::string output, grammar;
  bool operator==(const settings &) const = default;
};

// Quotes around the strings keep an empty value visible in a failure message.
std::ostream &operator<<(std::ostream &out, const settings &s) {
  return out << "v" << s.verbose << " d" << s.defines << " t" << s.debug << " y" << s.yacc
             << " o\"" << s.output << "\" g\"" << s.grammar << "\"";
}

struct parse_case {
  std::vector<std::string> argv;
  settings expected;
  std::string messages;
};

// The yacc flag comes from -y or from a program name that is exactly yacc after the last '/'. So
// /usr/bin/yacc sets it, while YACC, yacc.exe, bin\yacc and /yacc/quarn do not. The last -o wins,
// and the first operand is the grammar.
const parse_case parse_cases[] = {
    {{"quarn", "g.y"}, {0, 0, 0, 0, "", "g.y"}, ""},
    {{"quarn", "g.y", "-vdt"}, {1, 1, 1, 0, "", "g.y"}, ""},
    {{"quarn", "-o", "a.c", "-y", "g.y", "-o", "b.c"}, {0, 0, 0, 1, "b.c", "g.y"}, ""},
    {{"quarn", "g.y", "-o"}, {0, 0, 0, 0, "", "g.y"}, "quarn: no argument for `-o' option\n"},
    {{"quarn", "g.y", "h.y", "i.y"}, {0, 0, 0, 0, "", "g.y"},
     "quarn: warning: extra arguments ignored\n"},
    {{"quarn", "-q", "g.y"}, {0, 0, 0, 0, "", "g.y"}, "quarn: unrecognized option `-q'\n"},
    {{"yacc", "g.y"}, {0, 0, 0, 1, "", "g.y"}, ""},
    {{"/usr/bin/yacc", "g.y"}, {0, 0, 0, 1, "", "g.y"}, ""},
    {{"YACC", "g.y"}, {0, 0, 0, 0, "", "g.y"}, ""},
    {{"yacc.exe", "g.y"}, {0, 0, 0, 0, "", "g.y"}, ""},
    {{"bin\\yacc", "g.y"}, {0, 0, 0, 0, "", "g.y"}, ""},
    {{"/yacc/quarn", "g.y"}, {0, 0, 0, 0, "", "g.y"}, ""},
};

TEST(ParseCommandLine, Settings) {
  // Rows such as quarn g.y -vdt need the permuting mode, since their options follow an operand.
  unsetenv("_POSIX_OPTION_ORDER");
  for (const auto &c : parse_cases) {
    // Uses the first two elements, so every row needs at least two.
    SCOPED_TRACE(c.argv[0] + " " + c.argv[1]);
    reset_option_scanner();
    grammar_path = nullptr;
    verbose_flag = defines_flag = debug_flag = yacc_flag = 1;  // must be reset
    // Rows without -o expect an empty output name, which shows that the old value is discarded.
    output_option = "stale";
    argument_vector argv(c.argv);
    testing::internal::CaptureStderr();
    parse_command_line(argv.count(), argv.data());
    std::string messages = testing::internal::GetCapturedStderr();
    // Copies the strings while argv is still alive, as the globals may point into its texts.
    settings got{verbose_flag, defines_flag, debug_flag, yacc_flag, output_option,
                 grammar_path ? grammar_path : "(none)"};
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(messages, c.messages);
  }
  // Leaves no pointer into a destroyed argument vector for later tests.
  grammar_path = nullptr;
}

// The settings the added options fill in; -I gathers its directories in
// order, and a later header or graph name replaces an earlier one.
TEST(ParseCommandLine, AddedOptions) {
  unsetenv("_POSIX_OPTION_ORDER");
  reset_option_scanner();
  grammar_path = nullptr;
  pure_flag = defines_flag = graph_flag = 0;
  include_directories = {"stale"};
  argument_vector argv({"quarn", "-I", "a", "g.y", "-PIb", "--defines=x.h", "-H", "y.h",
                        "--graph", "--name-prefix", "calc", "-I/c"});
  parse_command_line(argv.count(), argv.data());
  EXPECT_EQ(pure_flag, 1);
  EXPECT_EQ(defines_flag, 1);
  EXPECT_EQ(defines_option, "y.h");
  EXPECT_EQ(graph_flag, 1);
  EXPECT_EQ(graph_option, "");
  EXPECT_EQ(symbol_prefix_option, "calc");
  EXPECT_EQ(include_directories, (std::vector<std::string>{"a", "b", "/c"}));
  EXPECT_STREQ(grammar_path, "g.y");
  grammar_path = nullptr;
}

}  // namespace
