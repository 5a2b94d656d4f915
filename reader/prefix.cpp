// -p prefix: the parser's external names start with the prefix instead of
// "yy". The generated text keeps writing the yy names and macros rename
// them, so the skeleton and the grammar's own C text need no change. The
// header carries the same renames, each after an #undef, so that one C
// file can include the headers of several parsers; its value and location
// types get names of their own, the prefix in capitals then STYPE and
// LTYPE, and YYSTYPE and YYLTYPE name the last header's types.
#include <cctype>
#include <cstdio>
#include <string>

#include "reader/reader_internal.h"
#include "support/settings.h"

namespace {
// Every name with external linkage that a skeleton, the action text or the
// guard file defines or the user supplies to the parser.
const char *const external_names[] = {
    "yyparse", "yylex",   "yyerror", "yylval", "yychar",  "yynerrs", "yydebug",
    "yylloc",  "yyval",   "yycost",  "yymsg",  "yyguard", "yyaction", "yyexpected_tokens",
};
}  // namespace

// "-p yy" renames nothing.
bool symbol_prefix_used() { return !symbol_prefix_option.empty() && symbol_prefix_option != "yy"; }

std::string prefixed_type_name(const char *suffix) {
  std::string name;
  for (char c : symbol_prefix_option) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name + suffix;
}

void write_prefix_renames(FILE *out, bool undefine_first) {
  for (const char *name : external_names) {
    if (undefine_first) std::fprintf(out, "#undef %s\n", name);
    std::fprintf(out, "#define %s %s%s\n", name, symbol_prefix_option.c_str(), name + 2);
  }
  std::fputs("\n", out);
}

void write_header_type_name(const char *macro, const char *suffix) {
  std::string name = prefixed_type_name(suffix);
  std::fprintf(defines_file, "#undef %s\n#define %s %s\n", macro, macro, name.c_str());
}

// The header's union under -p: guarded by a name of its own, so that the
// headers of several parsers each declare their type, and declaring
// YYSTYPE as well, so that a parser whose C text includes its own header
// takes the type from there.
void write_header_union_opening() {
  std::string guard = prefixed_type_name("STYPE_IS_DECLARED");
  std::fprintf(defines_file, "#ifndef %s\n#define %s 1\n", guard.c_str(), guard.c_str());
}

void write_header_union_closing() {
  std::fprintf(defines_file, " %s;\n#endif\n", prefixed_type_name("STYPE").c_str());
  write_header_type_name("YYSTYPE", "STYPE");
  std::fputs("#define YYSTYPE_IS_DECLARED 1\n", defines_file);
}

void write_prefix_type_alias(FILE *out) {
  std::fprintf(out, "#define %s YYSTYPE\n", prefixed_type_name("STYPE").c_str());
}

void write_prefixed_location_type_choice(FILE *out) {
  std::string declared = prefixed_type_name("LTYPE_IS_DECLARED");
  std::string trivial = prefixed_type_name("LTYPE_IS_TRIVIAL");
  std::fprintf(out,
               "\n#if defined(%s) && !defined(YYLTYPE) && !defined(YYLTYPE_IS_DECLARED)\n"
               "#define YYLTYPE %s\n#define YYLTYPE_IS_DECLARED 1\n"
               "#ifdef %s\n#define YYLTYPE_IS_TRIVIAL 1\n#endif\n#endif\n",
               declared.c_str(), prefixed_type_name("LTYPE").c_str(), trivial.c_str());
}

// In the parser file a macro, in the header a typedef: a parser file that
// includes its own header gets the header's.
void write_prefixed_location_type_name(FILE *out) {
  std::string name = prefixed_type_name("LTYPE");
  std::fprintf(out, "#if !defined(%s) && !defined(%s)\n", name.c_str(),
               prefixed_type_name("LTYPE_IS_DECLARED").c_str());
  if (out == defines_file)
    std::fprintf(out, "typedef YYLTYPE %s;\n#endif\n\n", name.c_str());
  else
    std::fprintf(out, "#define %s YYLTYPE\n#endif\n\n", name.c_str());
}
