// The grammar lexer, fed from memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"
#include "support/files.h"

namespace {

// Feeds short grammar texts to the lexer from memory and checks the token kinds, symbols, numbers
// and line counts that come back. next_token() returns only a kind; the details arrive in globals
// such as lexeme_symbol, lexeme_number and lexeme_text, so a test reads them before asking for
// another token. Each lexer_input points the shared globals at its own text and sets up the symbol
// table again, then closes the stream when it goes out of scope. Two inputs must therefore not be
// alive at once.
struct lexer_input {
  explicit lexer_input(const std::string &text) : buffer(text) {
    // The stream reads the bytes of buffer in place, so buffer must keep its memory for as long as
    // the stream is open.
    grammar_file = fmemopen(buffer.data(), buffer.size(), "r");
    // Counting starts at 1, so a table in which a test has made two symbols has a count of 3.
    symbol_count = 1;
    init_symbol_table();
    init_lexer();
    current_line = 1;
    user_token_numbers_used = 0;
  }
  // The destructor body runs before buffer is destroyed, so the stream is closed while its memory
  // still exists.
  ~lexer_input() {
    std::fclose(grammar_file);
    grammar_file = nullptr;
  }
  std::string buffer;
};

// LEX_EOF ends the loop and is not stored, so the expected lists leave it out.
std::vector<int> kinds_of(const std::string &text) {
  lexer_input input(text);
  std::vector<int> kinds;
  for (int k = next_token(); k != LEX_EOF; k = next_token()) kinds.push_back(k);
  return kinds;
}

TEST(ReaderLexer, TokenKinds) {
  struct row {
    const char *text;
    std::vector<int> kinds;
  };
  // A digit ends a keyword, so "%token5" is a keyword and a number, while a letter extends the
  // word and makes "%tokenx" a single LEX_ILLEGAL. Blanks may stand between '=' and '{', which
  // together give one LEX_BRACE; a comment between them leaves the '=' as a LEX_ILLEGAL of its
  // own.
  const row rows[] = {
      {", : ; | {", {LEX_COMMA, LEX_COLON, LEX_SEMICOLON, LEX_BAR, LEX_BRACE}},
      {"%token5", {LEX_KW_TOKEN, LEX_NUMBER}},
      // Keywords are read without regard to case, '_' and '-' alike.
      {"%Token %PURE_PARSER %Parse_Param %lex_param %token_table %error_verbose %IDENT "
       "%LOCATIONS %Expect-RR %name_prefix %File-Prefix",
       {LEX_KW_TOKEN, LEX_KW_PURE_PARSER, LEX_KW_PARSE_PARAM, LEX_KW_LEX_PARAM, LEX_KW_TOKEN_TABLE,
        LEX_KW_ERROR_VERBOSE, LEX_KW_IDENT, LEX_KW_LOCATIONS, LEX_KW_EXPECT_RR, LEX_KW_NAME_PREFIX,
        LEX_KW_FILE_PREFIX}},
      {"%param %code %define %require %output %defines %tokenx",
       {LEX_KW_PARAM, LEX_KW_CODE, LEX_KW_DEFINE, LEX_KW_REQUIRE, LEX_KW_OUTPUT, LEX_KW_DEFINES,
        LEX_ILLEGAL}},
      {"% token", {LEX_ILLEGAL, LEX_IDENTIFIER}},
      {"%% %{ %0 %2 %< %> %=",
       {LEX_SECTION_MARK, LEX_DEFINITIONS_OPEN, LEX_KW_TOKEN, LEX_KW_NONASSOC, LEX_KW_LEFT,
        LEX_KW_RIGHT, LEX_KW_PREC}},
      {"%term %nterm %guard %type %union %start %left %right %nonassoc %binary %prec "
       "%semantic_parser %pure_parser %expect",
       {LEX_KW_TOKEN, LEX_KW_NTERM, LEX_KW_GUARD, LEX_KW_TYPE, LEX_KW_UNION, LEX_KW_START,
        LEX_KW_LEFT, LEX_KW_RIGHT, LEX_KW_NONASSOC, LEX_KW_NONASSOC, LEX_KW_PREC,
        LEX_KW_SEMANTIC_PARSER, LEX_KW_PURE_PARSER, LEX_KW_EXPECT}},
      {"%tokens %nterm2", {LEX_ILLEGAL, LEX_KW_NTERM, LEX_NUMBER}},
      {"} $ @ - ! ~ \r", {LEX_ILLEGAL, LEX_ILLEGAL, LEX_ILLEGAL, LEX_ILLEGAL, LEX_ILLEGAL,
                          LEX_ILLEGAL, LEX_ILLEGAL}},
      {"%pure-parser %parse-param %lex-param %locations %debug %error-verbose %token-table "
       "%ident %expect-rr",
       {LEX_KW_PURE_PARSER, LEX_KW_PARSE_PARAM, LEX_KW_LEX_PARAM, LEX_KW_LOCATIONS, LEX_KW_DEBUG,
        LEX_KW_ERROR_VERBOSE, LEX_KW_TOKEN_TABLE, LEX_KW_IDENT, LEX_KW_EXPECT_RR}},
      // A '-' continues only the words of those keywords.
      {"%token-1 %expect-5 %left-x %pure-", {LEX_KW_TOKEN, LEX_ILLEGAL, LEX_NUMBER, LEX_KW_EXPECT,
                                             LEX_ILLEGAL, LEX_NUMBER, LEX_KW_LEFT, LEX_ILLEGAL,
                                             LEX_IDENTIFIER, LEX_ILLEGAL, LEX_ILLEGAL}},
      {"= {", {LEX_BRACE}},
      {"=/**/{", {LEX_ILLEGAL, LEX_BRACE}},
      {"a/* x */b", {LEX_IDENTIFIER, LEX_IDENTIFIER}},
      // A line comment ends at its newline, which still counts.
      {"a // it's ; } /*\nb//\n;", {LEX_IDENTIFIER, LEX_IDENTIFIER, LEX_SEMICOLON}},
  };
  for (const row &r : rows) EXPECT_EQ(kinds_of(r.text), r.kinds) << r.text;
}

TEST(ReaderLexer, IdentifiersAndNumbers) {
  lexer_input input("x.y _a .b\n9 007 a1");
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, "x.y");
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, "_a");
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, ".b");
  // The newline after ".b" is consumed only while looking for the next token, so the line becomes
  // 2 together with the 9.
  EXPECT_EQ(current_line, 1);
  ASSERT_EQ(next_token(), LEX_NUMBER);
  EXPECT_EQ(lexeme_number, 9);
  EXPECT_EQ(current_line, 2);
  ASSERT_EQ(next_token(), LEX_NUMBER);
  EXPECT_EQ(lexeme_number, 7);
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, "a1");
  EXPECT_EQ(next_token(), LEX_EOF);
}

TEST(ReaderLexer, LongIdentifierKeepsItsFirst1024Characters) {
  std::string name(1030, 'q');
  // Index 1023 holds the 1024th character, the last one kept; the 'z' there shows a cut made one
  // character too early. The six after it are consumed and dropped, or they would come back as a
  // token ahead of "next".
  name[1023] = 'z';
  lexer_input input(name + " next");
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, name.substr(0, 1024));
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, "next");
}

// Thirty digits overflow an int. The value only has to end up above 32767, while number_text keeps
// the digits as written.
TEST(ReaderLexer, HugeNumberSaturatesAboveTheTokenRange) {
  lexer_input input("123456789012345678901234567890 x");
  ASSERT_EQ(next_token(), LEX_NUMBER);
  EXPECT_GT(lexeme_number, 32767);
  EXPECT_EQ(number_text, "123456789012345678901234567890");
  EXPECT_EQ(next_token(), LEX_IDENTIFIER);
}

// The tag is the text between the brackets, taken verbatim: blanks are kept and an empty tag is
// accepted.
TEST(ReaderLexer, TypeTags) {
  lexer_input input("<> < a b > <val>");
  ASSERT_EQ(next_token(), LEX_TYPE_TAG);
  EXPECT_EQ(lexeme_text, "");
  ASSERT_EQ(next_token(), LEX_TYPE_TAG);
  EXPECT_EQ(lexeme_text, " a b ");
  ASSERT_EQ(next_token(), LEX_TYPE_TAG);
  EXPECT_EQ(lexeme_text, "val");
}

// The sign and the brace form one token across two newlines, so the line goes from 1 to 3 within a
// single call.
TEST(ReaderLexer, EqualsBraceOnTheNextLineAdvancesTheLine) {
  lexer_input input("=\n\n  {");
  EXPECT_EQ(next_token(), LEX_BRACE);
  EXPECT_EQ(current_line, 3);
}

TEST(ReaderLexer, LiteralNames) {
  struct row {
    const char *text;
    const char *name;
    int user_number;
  };
  // Each row gives the source text, the symbol name and the character code. The name is a normal
  // form: a raw tab and its escape share one name, '\0' is padded to three octal digits, and
  // '\101' is 64 + 1 = 65, hence 'A'. The last row holds a byte above 127, whose number must be
  // 200 and not the negative value of a signed char.
  const row rows[] = {
      {"'a'", "'a'", 'a'},
      {"'\\t'", "'\\t'", 9},
      {"'\t'", "'\\t'", 9},
      {"'\\001'", "'\\001'", 1},
      {"'\\0'", "'\\000'", 0},
      {"'\\177'", "'\\177'", 127},
      {"'\\\\'", "'\\\\'", '\\'},
      {"'\\''", "'\\''", '\''},
      {"'''", "'\\''", '\''},
      {"'\\\"'", "'\"'", '"'},
      {"'\\101'", "'A'", 'A'},
      {"' '", "' '", ' '},
      {"'\n'", "'\\n'", '\n'},
      {"'\\r'", "'\\r'", 13},
      {"'\\b'", "'\\b'", 8},
      {"'\\f'", "'\\f'", 12},
      {"'\\033'", "'\\033'", 27},
      {"'\310'", "'\310'", 200},
  };
  for (const row &r : rows) {
    lexer_input input(r.text);
    ASSERT_EQ(next_token(), LEX_IDENTIFIER) << r.text;
    EXPECT_EQ(lexeme_symbol->name, r.name) << r.text;
    EXPECT_EQ(lexeme_symbol->kind, SYMBOL_TOKEN) << r.text;
    EXPECT_EQ(lexeme_symbol->user_number, r.user_number) << r.text;
    EXPECT_TRUE(user_token_numbers_used) << r.text;
    // Reaching the end here proves that the closing quote was consumed with the literal, which
    // matters most for the row of three quotes.
    EXPECT_EQ(next_token(), LEX_EOF) << r.text;
  }
}

// Escapes are decoded before the name is built: octal 076 is 62, the code of '>', so '<\076' is
// named "<>" in double quotes. A double quote inside the text is escaped again in the name.
TEST(ReaderLexer, StringLiterals) {
  struct row {
    const char *text;
    const char *name;
  };
  // One character is that character's literal; more make a token named by
  // the text in double quotes, however the literal was quoted or escaped.
  const row rows[] = {
      {"\"{\"", "'{'"},
      {"\"\\t\"", "'\\t'"},
      {"\"'\"", "'\\''"},
      {"\"==\"", "\"==\""},
      {"'=='", "\"==\""},
      {"\"a\\\"b\"", "\"a\\\"b\""},
      {"'a\"b'", "\"a\\\"b\""},
      {"'<\\076'", "\"<>\""},
      {"\"\\n\\\\\\001\"", "\"\\n\\\\\\001\""},
  };
  for (const row &r : rows) {
    lexer_input input(r.text);
    ASSERT_EQ(next_token(), LEX_IDENTIFIER) << r.text;
    EXPECT_EQ(lexeme_symbol->name, r.name) << r.text;
    EXPECT_EQ(lexeme_symbol->kind, SYMBOL_TOKEN) << r.text;
    EXPECT_EQ(next_token(), LEX_EOF) << r.text;
  }
}

TEST(ReaderLexer, LiteralTokensAndAliases) {
  lexer_input input("\"==\" '==' \"<=\" \"<=\" \"x\"");
  next_token();
  symbol_entry *equal = lexeme_symbol;
  next_token();
  EXPECT_EQ(lexeme_symbol, equal);
  // A literal of several characters is numbered like a name.
  EXPECT_FALSE(user_token_numbers_used);
  symbol_entry *le = lookup_symbol("LE");
  le->kind = SYMBOL_TOKEN;
  // With this flag set, next_token() hands back the quoted text as LEX_STRING and leaves the
  // choice of symbol to the caller.
  keep_literal_strings = true;
  EXPECT_EQ(next_token(), LEX_STRING);
  EXPECT_EQ(lexeme_text, "\"<=\"");
  keep_literal_strings = false;
  // The alias has to be declared before the second "<=" is read, because that reading is the one
  // resolved to LE.
  declare_literal_alias(le, lexeme_text);
  EXPECT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol, le);
  // A one-character string that is no alias is the character literal.
  keep_literal_strings = true;
  EXPECT_EQ(next_token(), LEX_STRING);
  keep_literal_strings = false;
  // Turns the string just kept into a symbol, so it has to follow the LEX_STRING directly.
  EXPECT_EQ(string_literal_symbol()->name, "'x'");
  // The alias leads straight to LE; no entry was ever made under the quoted text itself.
  EXPECT_EQ(find_symbol("\"<=\""), nullptr);
}

TEST(ReaderLexer, EverySpellingOfACharacterIsOneSymbol) {
  lexer_input input("'A' '\\101' 'B'");
  next_token();
  symbol_entry *first = lexeme_symbol;
  next_token();
  EXPECT_EQ(lexeme_symbol, first);
  next_token();
  EXPECT_NE(lexeme_symbol, first);
  // One for the starting count, one for 'A' in both spellings and one for 'B'.
  EXPECT_EQ(symbol_count, 3);
}

TEST(ReaderLexer, LiteralKeepsANumberGivenEarlier) {
  lexer_input input("'+' '+'");
  next_token();
  // Stands in for a number assigned by a declaration. Reading the literal again must not put back
  // the character's own code.
  lexeme_symbol->user_number = 300;
  next_token();
  EXPECT_EQ(lexeme_symbol->user_number, 300);
}

TEST(ReaderLexer, PushBackRestoresTheSymbol) {
  lexer_input input("a b");
  next_token();
  symbol_entry *a = lexeme_symbol;
  next_token();
  symbol_entry *b = lexeme_symbol;
  push_back_token(LEX_IDENTIFIER);
  // Overwriting the global shows that push_back_token() saved the symbol along with the kind: the
  // next call has to bring b back.
  lexeme_symbol = a;
  EXPECT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol, b);
  EXPECT_EQ(next_token(), LEX_EOF);
}

TEST(ReaderLexer, CarriageReturnBeforeNewlineIsANewline) {
  std::vector<int> lf_kinds, crlf_kinds;
  std::vector<int> lf_lines, crlf_lines;
  const char *lf = "%token A\n/* c\n */ B\n=\n{ x, y ;\n";
  const char *crlf = "%token A\r\n/* c\r\n */ B\r\n=\r\n{ x, y ;\r\n";
  {
    lexer_input input(lf);
    for (int k = next_token(); k != LEX_EOF; k = next_token()) {
      lf_kinds.push_back(k);
      lf_lines.push_back(current_line);
    }
  }
  {
    lexer_input input(crlf);
    for (int k = next_token(); k != LEX_EOF; k = next_token()) {
      crlf_kinds.push_back(k);
      crlf_lines.push_back(current_line);
    }
  }
  EXPECT_EQ(crlf_kinds, lf_kinds);
  EXPECT_EQ(crlf_lines, lf_lines);
  EXPECT_EQ(lf_lines.back(), 5);
}

TEST(ReaderLexer, EveryCarriageReturnBeforeANewlineIsDropped) {
  // In a run of carriage returns only the last one stands before the
  // newline; a lone one put back and read again stays itself.
  lexer_input input("a\r\r\nb\r\r\r\nc\rx");
  std::string got;
  // The 'c' ends the loop and is consumed without being stored, so the next read gives the lone
  // carriage return.
  for (int c = read_char(); c != 'c'; c = read_char()) got += static_cast<char>(c);
  EXPECT_EQ(got, "a\r\nb\r\r\n");
  int c = read_char();
  EXPECT_EQ(c, '\r');
  unread_char(c);
  EXPECT_EQ(read_char(), '\r');
  EXPECT_EQ(read_char(), 'x');
  EXPECT_EQ(read_char(), EOF);
}

// A carriage return with no newline after it is not blank space: it ends the identifier "ab" and
// is then an illegal token itself.
TEST(ReaderLexer, LoneCarriageReturnStaysACharacter) {
  lexer_input input("ab\rc");
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, "ab");
  EXPECT_EQ(next_token(), LEX_ILLEGAL);
  ASSERT_EQ(next_token(), LEX_IDENTIFIER);
  EXPECT_EQ(lexeme_symbol->name, "c");
}

}  // namespace
