// read_grammar over small grammars: the packed grammar it leaves and the
// texts it writes into the parser, attribute, action and header streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar/grammar.h"
#include "reader_test_support.h"

using reader_test::read_text_grammar;

namespace {

using shorts = std::vector<int32_t>;

// Struct and macro text expected in both the attribute stream and the header. Its place marks the
// end of the declarations: a %union read before %% comes out ahead of it, one read among the rules
// comes out after it.
const char location_type[] =
    "\n#if !defined(YYLTYPE) && !defined(YYLTYPE_IS_DECLARED)\ntypedef\n  struct yyltype\n    {\n"
    "      int timestamp;\n      int first_line;\n      int first_column;\n      int last_line;\n"
    "      int last_column;\n      char *text;\n   }\n  yyltype;\n\n"
    "#define YYLTYPE yyltype\n#define YYLTYPE_IS_DECLARED 1\n#define YYLTYPE_IS_TRIVIAL 1\n#endif\n\n"
    "#define\tYYACCEPT\treturn(0)\n#define\tYYABORT\treturn(1)\n#define\tYYERROR\tgoto yyerrlab\n";
// Expected directly after location_type when the grammar declares no %union. The tests with a
// %union leave it out, because the union itself supplies YYSTYPE.
const char default_value_type[] = "#if !defined(YYSTYPE) && !defined(YYSTYPE_IS_DECLARED)\n#define YYSTYPE int\n#endif\n";
// The header's include guard (named from an empty header name here) and its
// declaration of yylval.
const char header_opening[] = "#ifndef YY_\n#define YY_\n\n";
// Comes last in the header, since the extern line needs YYSTYPE, which the value type text before
// it defines.
const char header_closing[] = "extern YYSTYPE yylval;\n\n#endif\n";
// Opens a conditional that it does not close: each expectation using it adds the #line directive,
// the typedef and the matching #endif.
const char union_guard[] = "#ifndef YYSTYPE_IS_DECLARED\n#define YYSTYPE_IS_DECLARED 1\n";
// Begins every expected parser text; token definitions follow it, or only an empty line when no
// token is to be defined.
const char heading[] = "\n/*  A Quarn parser, made from test.y  */\n\n";

// The literal '+' switches the reader to user token numbers, so a code-to-token map is built. The
// true argument asks for the header text as well.
TEST(ReaderGrammar, TokenNumberingWithACharacterLiteral) {
  auto out = read_text_grammar(
      "%token NUM\n"
      "%left '+'\n"
      "%%\n"
      "exp: exp '+' exp | NUM ;\n",
      true);
  EXPECT_EQ(token_count, 5);
  EXPECT_EQ(nonterminal_count, 1);
  EXPECT_EQ(symbol_count, 6);
  // Tokens come first, then nonterminals. The empty name at the end is a terminator outside
  // symbol_count, so the vector holds 7 entries for 6 symbols.
  EXPECT_EQ(symbol_names, (std::vector<std::string>{"$", "error", "$illegal.", "NUM", "'+'", "exp", ""}));
  EXPECT_EQ(error_symbol_number, 1);
  EXPECT_EQ(start_symbol, 5);
  EXPECT_TRUE(user_token_numbers_used);
  // NUM is the first token without a code of its own, and 256 and 257 go to error and $illegal.,
  // so it receives 258.
  EXPECT_EQ(max_user_token, 258);
  ASSERT_EQ(user_token_map.size(), 259u);
  for (int code = 0; code <= 258; ++code) {
    // Code 43 is the character '+'. A code that no token claims translates to 2, the number of
    // $illegal., so the map has no gaps.
    int expected = code == 43 ? 4 : code == 256 ? 1 : code == 257 ? 2 : code == 258 ? 3 : 2;
    EXPECT_EQ(user_token_map[code], expected) << code;
  }
  EXPECT_EQ(symbol_precedence, (shorts{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(symbol_associativity, (shorts{0, 0, 0, 0, ASSOC_LEFT, 0}));

  EXPECT_EQ(rule_count, 2);
  // Each rule takes one item per right-hand symbol plus an end marker: 3 + 1 for the first and 1 +
  // 1 for the second make 6. The closing 0 in rule_items is not counted.
  EXPECT_EQ(item_count, 6);
  // The value -r ends rule r, so a walk along the items stops at the first value that is not
  // positive and learns from it which rule was completed.
  EXPECT_EQ(rule_items, (shorts{5, 4, 5, -1, 3, -2, 0}));
  EXPECT_EQ(rule_lhs, (shorts{0, 5, 5}));
  // Index 0 stands for no rule in all the per-rule vectors. Rule 2 starts at 4, just past the -1
  // that ends rule 1.
  EXPECT_EQ(rule_rhs_start, (shorts{0, 0, 4}));
  // Rule 1 inherits level 1 and left associativity from its token '+'; NUM has no level, so rule 2
  // stays at 0.
  EXPECT_EQ(rule_precedence, (shorts{0, 1, 0}));
  EXPECT_EQ(rule_associativity, (shorts{0, ASSOC_LEFT, 0}));
  EXPECT_EQ(rule_line, (shorts{0, 4, 4}));

  EXPECT_EQ(out.parser, std::string(heading) + "#define\tNUM\t258\n\n");
  EXPECT_EQ(out.attribute, std::string(location_type) + default_value_type);
  EXPECT_EQ(out.defines, std::string(header_opening) + location_type + default_value_type +
                             "#define\tNUM\t258\n\n" + header_closing);
  // The stream pointer must be null after the read, even though a header was requested and
  // written.
  EXPECT_EQ(defines_file, nullptr);
  // Neither rule has an action, so the switch is opened and closed with no case in it.
  EXPECT_EQ(out.action, "\n  switch (yyn) {\n\n}\n");
}

// With neither a literal nor an explicit number in the grammar, a token is defined by its own
// symbol number, here 3, and no translation map is made. The highest user code then stays at 255.
TEST(ReaderGrammar, WithoutUserNumbersTokensAreDefinedByTheirSymbolNumbers) {
  auto out = read_text_grammar("%token NUM\n%%\nexp: NUM ;\n");
  EXPECT_FALSE(user_token_numbers_used);
  EXPECT_TRUE(user_token_map.empty());
  EXPECT_EQ(max_user_token, 255);
  EXPECT_EQ(out.parser, std::string(heading) + "#define\tNUM\t3\n\n");
}

// Every action that is not at the end of its rule becomes an empty rule for a new nonterminal.
// That rule is numbered before the rule containing it, so here the generated rules are 5 and 6 and
// a's own rule is 7.
TEST(ReaderGrammar, MidRuleActionsBecomeGeneratedRulesBeforeTheirRule) {
  auto out = read_text_grammar(
      "%token b c d\n"   // 1
      "%%\n"             // 2
      "s: x ;\n"         // 3
      "x: b ;\n"         // 4
      "x: c ;\n"         // 5
      "x: d ;\n"         // 6
      "a: b {$1}\n"      // 7
      "   c\n"           // 8
      "   {$1} d\n"      // 9
      "   {$1} ;\n");    // 10
  // Tokens error 1, $illegal. 2, b 3, c 4, d 5; nonterminals s 6, x 7, a 8,
  // @1 9, @2 10.
  EXPECT_EQ(token_count, 6);
  EXPECT_EQ(symbol_count, 11);
  EXPECT_EQ(symbol_names[9], "@1");
  EXPECT_EQ(symbol_names[10], "@2");
  EXPECT_EQ(rule_count, 7);
  // Four rules of one symbol take 8 items, the two empty generated rules 2, and a's rule, with
  // five symbols counting @1 and @2, takes 6.
  EXPECT_EQ(item_count, 16);
  EXPECT_EQ(rule_items, (shorts{7, -1, 3, -2, 4, -3, 5, -4, -5, -6, 3, 9, 4, 10, 5, -7, 0}));
  EXPECT_EQ(rule_lhs, (shorts{0, 6, 7, 7, 7, 9, 10, 8}));
  EXPECT_EQ(rule_rhs_start, (shorts{0, 0, 2, 4, 6, 8, 9, 10}));
  // Lines in reading order: a's colon, then the lines reached when @1 and
  // @2 were made.
  EXPECT_EQ(rule_line, (shorts{0, 3, 4, 5, 6, 7, 9, 10}));
  EXPECT_EQ(start_symbol, 6);
  // A reference $n becomes yyvsp[n - k], where k is the number of symbols before the action,
  // generated ones included. For $1, k is 1 after b, 3 after b @1 c and 5 at the end, giving 0, -2
  // and -4.
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 5:\n#line 7 \"test.y\"\n{yyvsp[0];\n    break;}"
            "\ncase 6:\n#line 9 \"test.y\"\n{yyvsp[-2];\n    break;}"
            "\ncase 7:\n#line 10 \"test.y\"\n{yyvsp[-4];\n    break;}"
            "\n}\n");
  EXPECT_EQ(out.parser, std::string(heading) + "#define\tb\t3\n#define\tc\t4\n#define\td\t5\n\n");
}

// Stderr is captured around the read because $0 must give exactly one warning. The brace inside
// the union's comment must not end the union.
TEST(ReaderGrammar, ValueAndLocationReferences) {
  testing::internal::CaptureStderr();
  auto out = read_text_grammar(
      "%union { int val; /* } */ char *ptr; }\n"
      "%token <val> NUM\n"
      "%left '+'\n"
      "%type <val> exp\n"
      "%%\n"
      "exp: exp '+' exp { $$ = $1 + $3; $<ptr>2; $0; @3; }\n"
      "   | NUM ;\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "test.y:6:  warning:  $0 of 'exp' has no declared type.\n");
  // With three symbols in the rule, $1 is 1 - 3 = -2 and $0 is -3. Declared tags become member
  // suffixes, and the explicit <ptr> is used for '+', which has no declared type. The action's
  // closing brace is replaced by the break text.
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 1:\n#line 6 \"test.y\"\n"
            "{ yyval.val = yyvsp[-2].val + yyvsp[0].val; yyvsp[-1].ptr; yyvsp[-3]; yylsp[0]; ;\n"
            "    break;}"
            "\n}\n");
  EXPECT_TRUE(locations_used);
  EXPECT_TRUE(union_declared);
  // YYLSP_NEEDED is written because the action uses @3.
  EXPECT_EQ(out.parser, std::string(heading) + "#define YYLSP_NEEDED\n\n#define\tNUM\t258\n\n");
  EXPECT_EQ(out.attribute, std::string("\n") + union_guard + "#line 1 \"test.y\"\n"
                               "typedef union { int val; /* } */ char *ptr; } YYSTYPE;\n#endif\n" +
                               location_type);
}

// Rules 1 and 2 have no action and get no case, so the only label is 3. The line number counts the
// blank lines between the rules.
TEST(ReaderGrammar, ActionCaseLayout) {
  const char *grammar =
      "%%\n"
      "s: a ;\n"
      "a: 'x' ;\n"
      "\n\n\n\n\n\n\n\n"
      "b: 'y' { x = 1; } ;\n";  // line 12, rule 3
  auto out = read_text_grammar(grammar);
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n\ncase 3:\n#line 12 \"test.y\"\n{ x = 1; ;\n    break;}\n}\n");
  // Setting the third argument drops the #line directive and leaves the rest of the case
  // unchanged.
  out = read_text_grammar(grammar, false, true);
  EXPECT_EQ(out.action, "\n  switch (yyn) {\n\ncase 3:\n{ x = 1; ;\n    break;}\n}\n");
}

// Braces and references inside strings, character constants and comments are plain text: they
// neither end the action nor get replaced. The lone slash in a / b must not be taken for the start
// of a comment.
TEST(ReaderGrammar, ActionTextIsCopiedThrough) {
  auto out = read_text_grammar(
      "%%\n"
      "s: {} 'a' { \"}$1\"; '{'; /* $1 } */ a / b; x(\"\\\"\"); } ;\n");
  // Case 1 is the generated rule for the empty braces before 'a', so the rule for s itself is
  // number 2.
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 1:\n#line 2 \"test.y\"\n{;\n    break;}"
            "\ncase 2:\n#line 2 \"test.y\"\n"
            "{ \"}$1\"; '{'; /* $1 } */ a / b; x(\"\\\"\"); ;\n    break;}"
            "\n}\n");
}

TEST(ReaderGrammar, ExplicitTypesAndNegativeReferences) {
  auto out = read_text_grammar(
      "%token a b\n%%\n"
      "s: a b { $<t>$; $<t>5; $<>1; $-1; $-x; @-2; } ;\n");
  // The rule has two symbols, so 2 is subtracted from each number: $<t>5 gives 3, $-1 gives -3 and
  // @-2 gives -4. An empty tag leaves a bare dot. In $-x the minus has no digits and counts as 0,
  // giving -2, and the x stays in the text.
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 1:\n#line 3 \"test.y\"\n"
            "{ yyval.t; yyvsp[3].t; yyvsp[-1].; yyvsp[-3]; yyvsp[-2]x; yylsp[-4]; ;\n    break;}"
            "\n}\n");
}

// The levels rise in order of declaration: '+' 1, UMINUS 2, '(' 3. They are numbered apart from
// the tokens.
TEST(ReaderGrammar, PrecedenceOfRules) {
  read_text_grammar(
      "%left '+'\n"
      "%right UMINUS\n"
      "%nonassoc '('\n"
      "%%\n"
      "e: e '+' e %prec UMINUS | '(' e ')' | '(' | ;\n");
  // error 1, $illegal. 2, '+' 3, UMINUS 4, '(' 5, ')' 6, e 7.
  EXPECT_EQ(token_count, 7);
  // %prec overrides the '+' of rule 1. Rule 2 ends in ')', which has no level, and does not fall
  // back to the '(' before it. The empty rule 4 has no token to inherit from.
  EXPECT_EQ(rule_precedence, (shorts{0, 2, 0, 3, 0}));
  EXPECT_EQ(rule_associativity, (shorts{0, ASSOC_RIGHT, 0, ASSOC_NONASSOC, 0}));
  // An empty rule consists of its end marker alone, so its start index points straight at -4.
  EXPECT_EQ(rule_items[rule_rhs_start[4]], -4);
  EXPECT_EQ(rule_items, (shorts{7, 3, 7, -1, 5, 7, 6, -2, 5, -3, -4, 0}));
}

// %nterm numbers b before the rules are read, so a, met later as a left side, comes after it. The
// start symbol is still a, the left side of the first rule, whatever the numbers.
TEST(ReaderGrammar, NonterminalsAreNumberedWhenTheyBecomeNonterminals) {
  read_text_grammar("%token t\n%nterm b\n%%\na: b ;\nb: t ;\n");
  EXPECT_EQ(token_count, 4);
  EXPECT_EQ(symbol_names[4], "b");
  EXPECT_EQ(symbol_names[5], "a");
  EXPECT_EQ(start_symbol, 5);
  EXPECT_EQ(rule_lhs, (shorts{0, 5, 4}));
}

// Without %start the first left side, a, would be chosen. The second read shows that the
// declaration also works between rules.
TEST(ReaderGrammar, StartDeclarationChoosesTheStartSymbol) {
  read_text_grammar("%start b\n%%\na: b ;\nb: 'x' ;\n");
  EXPECT_EQ(symbol_names[start_symbol], "b");
  read_text_grammar("%%\na: b ;\n%start b\nb: 'x' ;\n");
  EXPECT_EQ(symbol_names[start_symbol], "b");
}

TEST(ReaderGrammar, ExplicitTokenNumbers) {
  // An explicit 0 makes X a name of the end of input: in the rule it is
  // the token 3, defined as 0 and outside the translation. 257 shares
  // $illegal.'s entry silently.
  auto out = read_text_grammar("%token X 0 Y 257 Z 300\n%%\ns: X Y Z ;\n");
  EXPECT_EQ(out.parser, std::string(heading) + "#define\tX\t0\n#define\tY\t257\n#define\tZ\t300\n\n");
  EXPECT_EQ(end_token_alias, 3);
  EXPECT_EQ(max_user_token, 300);
  // Y replaces $illegal. at code 257, while the unclaimed 258 still translates to $illegal.'s
  // number 2.
  EXPECT_EQ(user_token_map[257], 4);
  EXPECT_EQ(user_token_map[258], 2);
  EXPECT_EQ(user_token_map[300], 5);
  EXPECT_EQ(user_token_map[256], 1);
}

// The dotted name cannot be a C macro and gets no #define, yet it still uses up code 258, so c is
// defined as 259.
TEST(ReaderGrammar, DottedAndLiteralTokensGetNoDefinition) {
  auto out = read_text_grammar("%token a.b c\n%%\ns: a.b c '+' ;\n");
  EXPECT_EQ(symbol_names[3], "a.b");
  EXPECT_EQ(out.parser, std::string(heading) + "#define\tc\t259\n\n");
}

// The three tokens are the end of input, error and $illegal., all built in, so no definition
// follows the heading.
TEST(ReaderGrammar, OnlyErrorAsToken) {
  auto out = read_text_grammar("%%\ns: error ;\n");
  EXPECT_EQ(token_count, 3);
  EXPECT_EQ(out.parser, std::string(heading) + "\n");
}

// failure_status is shared by all tests in the program, so it is cleared before the read and again
// after the check. The messages follow the order in which the names were first met: z in %start,
// then b in a rule.
TEST(ReaderGrammar, UndefinedSymbolIsReportedAndTheRunGoesOn) {
  failure_status = 0;
  testing::internal::CaptureStderr();
  read_text_grammar("%start z\n%%\na: b c ;\nc: 'x' ;\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "symbol z used, not defined as token, and no rules for it\n"
            "symbol b used, not defined as token, and no rules for it\n");
  EXPECT_EQ(failure_status, 1);
  failure_status = 0;
  // Nonterminals a 0, c 1, then the swept z 2 and b 3.
  EXPECT_EQ(token_count, 4);
  EXPECT_EQ(symbol_names[4], "a");
  EXPECT_EQ(symbol_names[5], "c");
  EXPECT_EQ(symbol_names[6], "z");
  EXPECT_EQ(symbol_names[7], "b");
}

TEST(ReaderGrammar, DefaultActionTypeClash) {
  testing::internal::CaptureStderr();
  read_text_grammar(
      "%union { int i; char *s; }\n"
      "%token <s> S\n%token <i> I\n%type <i> e\n"
      "%%\n"
      "e: S\n | I\n | S { $$ = 0; }\n |\n ;\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "test.y:7:  warning:  type clash ('i' 's') on default action\n");
}

// q is used in a rule before %token declares it and must still end up among the tokens. The ';'
// after the %type list is accepted.
TEST(ReaderGrammar, DeclarationsBetweenRules) {
  auto out = read_text_grammar(
      "%%\n"
      "a: p q r ;\n"
      "%token q\n"
      "%type <t> p r ;\n"
      "p: 'x' ;\n"
      "r: 'y' ;\n"
      "%union { int t; }\n");
  EXPECT_EQ(rule_count, 3);
  EXPECT_EQ(symbol_names[3], "q");
  // The late union follows the location text, and default_value_type is absent although no union
  // was known when the rules began.
  EXPECT_EQ(out.attribute, std::string(location_type) + "\n" + union_guard +
                               "#line 7 \"test.y\"\ntypedef union { int t; } YYSTYPE;\n#endif\n");
}

// %empty reads exactly as nothing in its place: the same packed grammar
// and the same texts, alone, before an action and before %prec.
TEST(ReaderGrammar, EmptyMarkIsTheEmptyRightHandSide) {
  // Holds one read's results by value, because the next read overwrites the global grammar
  // vectors.
  struct packed {
    std::string parser, attribute, action;
    shorts items, lhs, starts, precedence, lines;
  };
  auto read = [](const std::string &grammar) {
    auto out = read_text_grammar(grammar);
    return packed{out.parser, out.attribute, out.action, rule_items, rule_lhs,
                  rule_rhs_start, rule_precedence, rule_line};
  };
  // Each pair is the marked grammar, then the plain one. Line breaks fall at the same places in
  // both, so that rule_line can be compared too.
  const char *pairs[][2] = {
      {"%%\ns: %empty | s 'a' ;\n", "%%\ns:        | s 'a' ;\n"},
      {"%left 'a'\n%%\ns: %empty { $$ = 1; } %prec 'a' | s 'a' { $$ = $1 + 1; } ;\n",
       "%left 'a'\n%%\ns:        { $$ = 1; } %prec 'a' | s 'a' { $$ = $1 + 1; } ;\n"},
      {"%%\ns: t t ;\nt: %empty\n | 'b' ;\n", "%%\ns: t t ;\nt:\n | 'b' ;\n"},
  };
  for (const auto &pair : pairs) {
    packed marked = read(pair[0]);
    packed plain = read(pair[1]);
    EXPECT_EQ(marked.parser, plain.parser) << pair[0];
    EXPECT_EQ(marked.attribute, plain.attribute) << pair[0];
    EXPECT_EQ(marked.action, plain.action) << pair[0];
    EXPECT_EQ(marked.items, plain.items) << pair[0];
    EXPECT_EQ(marked.lhs, plain.lhs) << pair[0];
    EXPECT_EQ(marked.starts, plain.starts) << pair[0];
    EXPECT_EQ(marked.precedence, plain.precedence) << pair[0];
    EXPECT_EQ(marked.lines, plain.lines) << pair[0];
  }
}

// A %} inside a string or a comment does not end the block, nor does a lone % in an expression.
// The comment ahead of the first block is not copied.
TEST(ReaderGrammar, DefinitionBlocksAndLineDirectives) {
  auto out = read_text_grammar(
      "/* head */\n"
      "%{\n"
      "char *s = \"%}\"; /* %} */ int x = 5 % 3;\n"
      "%}\n"
      "%{ int y; %}\n"
      "%%\n"
      "s: 'a' ;\n");
  EXPECT_EQ(out.attribute, std::string("#line 2 \"test.y\"\n"
                                       "\nchar *s = \"%}\"; /* %} */ int x = 5 % 3;\n"
                                       "#line 5 \"test.y\"\n int y; ") +
                               location_type + default_value_type);
}

TEST(ReaderGrammar, ExpectCountsItsDigits) {
  read_text_grammar("%expect 12\n%%\ns: 'a' ;\n");
  EXPECT_EQ(expected_conflict_count, 12);
  // The number is too large for an int. Only its sign is checked, so the exact value kept is left
  // open, but it must not wrap to zero or below.
  read_text_grammar("%expect 99999999999999999999999\n%%\ns: 'a' ;\n");
  EXPECT_GT(expected_conflict_count, 0);
  // Clears the global count so that later tests do not inherit it.
  expected_conflict_count = 0;
}

// The grammar puts line ends where separate scanners meet them: in a definition block, a union,
// comments, an action and after a backslash in a string. The carriage return must neither reach
// the output nor upset the line count.
TEST(ReaderGrammar, CarriageReturnsReadLikeNewlines) {
  const std::string lf =
      "%{\n/* c\n */ int x;\n%}\n"
      "%union {\n int i; /* a\n b */\n}\n"
      "%token <i> A\n%type <i> s\n"
      "%%\n"
      "s: A\n  { $$ = $1; /* x\n y */ \"s\\\n\"; }\n"
      "  | s =\n  { @1; }\n ;\n"
      "%%\ntail\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  auto a = read_text_grammar(lf, true);
  // These copies are needed because the second read replaces the global vectors.
  auto lf_items = rule_items;
  auto lf_lines = rule_line;
  auto lf_names = symbol_names;
  auto b = read_text_grammar(crlf, true);
  EXPECT_EQ(b.parser, a.parser);
  EXPECT_EQ(b.attribute, a.attribute);
  EXPECT_EQ(b.action, a.action);
  EXPECT_EQ(b.defines, a.defines);
  EXPECT_EQ(rule_items, lf_items);
  EXPECT_EQ(rule_line, lf_lines);
  EXPECT_EQ(symbol_names, lf_names);
  EXPECT_EQ(rule_line, (shorts{0, 12, 16}));
  EXPECT_EQ(current_line, 19);
}

}  // namespace

namespace {

// 32766 bars separate 32767 empty alternatives. Each takes a single item, its end marker, so the
// rule and item counts are equal and the last marker is -32767 at index 32766.
TEST(ReaderLimits, RulesAndItemsUpTo32767Fit) {
  std::string grammar = "%%\ns:";
  for (int i = 1; i < 32767; ++i) grammar += " |";
  read_text_grammar(grammar + " ;\n");
  EXPECT_EQ(rule_count, 32767);
  EXPECT_EQ(item_count, 32767);
  EXPECT_EQ(rule_items[32766], -32767);
}

TEST(ReaderLimits, RulesItemsAndTokenNumbersPast16Bits) {
  // s: 'z', 32766 empty rules and t; t: the 32767 tokens a<i>. The literal
  // has the tokens numbered from 258 on (error and $illegal. take 256 and
  // 257), so a32766 takes 258 + 32766.
  std::string grammar = "%token";
  for (int i = 0; i < 32767; ++i) grammar += " a" + std::to_string(i);
  grammar += "\n%%\ns: 'z'";
  for (int i = 1; i < 32768; ++i) grammar += " |";
  grammar += " t ;\nt:";
  for (int i = 0; i < 32767; ++i) grammar += " a" + std::to_string(i);
  read_text_grammar(grammar + " ;\n");
  EXPECT_EQ(rule_count, 32769);
  EXPECT_EQ(rule_length(32768), 1);
  EXPECT_EQ(rule_length(32769), 32767);
  // The last rule's 32767 symbols and its end marker reach exactly to the item count.
  EXPECT_EQ(rule_rhs_start[32769] + 32768, item_count);
  EXPECT_EQ(max_user_token, 33024);
  // a0 is token 3, after the three built-in tokens, so a32766 is 3 + 32766.
  EXPECT_EQ(user_token_map[33024], 3 + 32766);
}

TEST(ReaderLimits, LinesBeyond16BitsAreKept) {
  read_text_grammar("%%\ns: 'a' ;\n" + std::string(40000, '\n') + "t: 'b' ;\n");
  EXPECT_EQ(rule_line, (shorts{0, 2, 40003}));
}

TEST(ReaderLimits, HugeReferenceNumbersDoNotOverflow) {
  auto out = read_text_grammar("%%\ns: 'a' { $<t>99999999999999999999; @-99999999999999999999; } ;\n");
  // Both numbers are held at 1000000000 in size before the rule length 1 is subtracted: 1000000000
  // - 1 = 999999999 and -1000000000 - 1 = -1000000001.
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n\ncase 1:\n#line 2 \"test.y\"\n"
            "{ yyvsp[999999999].t; yylsp[-1000000001]; ;\n    break;}\n}\n");
}

}  // namespace

namespace {

TEST(ReaderDeclarations, TagsInATokenListApplyToTheSymbolsAfterThem) {
  auto out = read_text_grammar("%token <a> X <b> Y\n%%\ns: X Y { $1; $2; } ;\n");
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n\ncase 1:\n#line 3 \"test.y\"\n{ yyvsp[-1].a; yyvsp[0].b; ;\n    break;}\n}\n");
}

TEST(ReaderDeclarations, RepeatedDeclarations) {
  // %token twice is accepted; %nterm twice keeps the first number.
  read_text_grammar("%token A\n%token A\n%nterm a b\n%nterm a\n%%\nb: a A ;\na: 'x' ;\n");
  EXPECT_EQ(token_count, 5);
  EXPECT_EQ(symbol_names[5], "a");
  EXPECT_EQ(symbol_names[6], "b");
  // b is the start symbol as the left side of the first rule, although a has the lower number.
  EXPECT_EQ(start_symbol, 6);
}

TEST(ReaderDeclarations, PrecedenceLevels) {
  // Empty declarations use up their levels; a ';' ends a precedence list;
  // a later declaration of the same symbol wins.
  read_text_grammar("%left\n%right\n%nonassoc A ;\n%token B\n%left C\n%right C\n%%\ns: A B C ;\n");
  EXPECT_EQ(symbol_names[3], "A");
  EXPECT_EQ(symbol_precedence[3], 3);
  EXPECT_EQ(symbol_associativity[3], ASSOC_NONASSOC);
  EXPECT_EQ(symbol_precedence[4], 0);
  EXPECT_EQ(symbol_precedence[5], 5);
  EXPECT_EQ(symbol_associativity[5], ASSOC_RIGHT);
  // C's second declaration, at level 5, also decides the rule's level, as C is the rule's last
  // token.
  EXPECT_EQ(rule_precedence[1], 5);
}

// The reader must look past y to the colon before it can tell that y starts a new rule and is not
// a third symbol of x.
TEST(ReaderRules, RuleEndsWhereAnIdentifierWithAColonFollows) {
  read_text_grammar("%token a b c\n%%\nx: a b  y: c ;\n");
  EXPECT_EQ(rule_count, 2);
  EXPECT_EQ(rule_items, (shorts{3, 4, -1, 5, -2, 0}));
  EXPECT_EQ(rule_lhs, (shorts{0, 6, 7}));
}

// An action with nothing after it belongs to the rule itself, so no @1 is generated and the rule
// has only its end marker.
TEST(ReaderRules, ActionAloneIsTheFinalAction) {
  auto out = read_text_grammar("%%\na: { $$; } ;\n");
  EXPECT_EQ(rule_count, 1);
  EXPECT_EQ(rule_items, (shorts{-1, 0}));
  EXPECT_EQ(out.action, "\n  switch (yyn) {\n\ncase 1:\n#line 2 \"test.y\"\n{ yyval; ;\n    break;}\n}\n");
}

TEST(ReaderRules, TwoActionsInARowMakeAGeneratedRuleEach) {
  auto out = read_text_grammar("%token b c\n%%\na: b {$1} {$1} c ;\n");
  // error 1, $illegal. 2, b 3, c 4; a 5, @1 6, @2 7. Rules: @1 (1), @2 (2),
  // a: b @1 @2 c (3); the second action follows two symbols.
  EXPECT_EQ(rule_count, 3);
  EXPECT_EQ(rule_items, (shorts{-1, -2, 3, 6, 7, 4, -3, 0}));
  EXPECT_EQ(rule_lhs, (shorts{0, 6, 7, 5}));
  // The second action comes after b and @1, so its $1 is 1 - 2 = -1, while the first sees only b
  // and gets 0.
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 1:\n#line 3 \"test.y\"\n{yyvsp[0];\n    break;}"
            "\ncase 2:\n#line 3 \"test.y\"\n{yyvsp[-1];\n    break;}"
            "\n}\n");
}

// The first action becomes a generated rule only because another action follows it. That rule's
// symbol counts in the offset of the last action, whose $1 is therefore -1.
TEST(ReaderRules, TwoActionsEndingARuleMakeOneGeneratedRule) {
  auto out = read_text_grammar("%token b\n%%\na: b {$1} {$1} ;\n");
  // @1 (1) for the first action; the last one is a's own (2).
  EXPECT_EQ(rule_count, 2);
  EXPECT_EQ(rule_items, (shorts{-1, 3, 5, -2, 0}));
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 1:\n#line 3 \"test.y\"\n{yyvsp[0];\n    break;}"
            "\ncase 2:\n#line 3 \"test.y\"\n{yyvsp[-1];\n    break;}"
            "\n}\n");
}

// Reading b turns {A} into generated rule 1, which leaves room for {B} as the final action. An
// action after %prec is still accepted, and X's level goes to rule 2 alone.
TEST(ReaderRules, ActionAfterPrecWhenTheEarlierActionWasConsumed) {
  auto out = read_text_grammar("%left X\n%token b\n%%\na: {A} b %prec X {B} ;\n");
  EXPECT_EQ(rule_count, 2);
  EXPECT_EQ(rule_precedence, (shorts{0, 0, 1}));
  EXPECT_EQ(out.action,
            "\n  switch (yyn) {\n"
            "\ncase 1:\n#line 4 \"test.y\"\n{A;\n    break;}"
            "\ncase 2:\n#line 4 \"test.y\"\n{B;\n    break;}"
            "\n}\n");
}

TEST(ReaderRules, PrecWithASemicolonTakesTheLastIdentifier) {
  // The operand of %prec is the ';', so the rule takes the precedence of
  // the last identifier read, the nonterminal x (none), not that of b.
  read_text_grammar("%left b\n%%\na: b x %prec ;\nx: 'y' ;\n");
  EXPECT_EQ(rule_count, 2);
  EXPECT_EQ(rule_precedence, (shorts{0, 0, 0}));
  // For contrast, without %prec the trailing nonterminal x is ignored and the rule takes level 1
  // from its last token, b.
  read_text_grammar("%left b\n%%\na: b x ;\nx: 'y' ;\n");
  EXPECT_EQ(rule_precedence, (shorts{0, 1, 0}));
}

}  // namespace
