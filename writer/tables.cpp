// write_parser, its prologue and the grammar tables: the constants, the
// token translation, yyprhs, yyrhs, yystos, yyrline, yytname, yyr1, yyr2.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "automaton/states.h"
#include "grammar/code_pieces.h"
#include "grammar/grammar.h"
#include "lalr/lookahead.h"
#include "messages/messages.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/line_directives.h"
#include "support/settings.h"
#include "support/text_buffer.h"
#include "writer/compress.h"
#include "writer/direct.h"
#include "writer/interface.h"
#include "writer/lac_reductions.h"
#include "writer/records.h"
#include "writer/skeleton.h"
#include "writer/table_types.h"
#include "writer/writer.h"

namespace {

template <class T>
void release(std::vector<T> &table) {
  std::vector<T>().swap(table);
}

// The attribute text (user's C text, value and location types, macros),
// byte for byte, with a "#line" directive back to the parser file after
// each block of the grammar's text.
void copy_attribute_text() {
  // rewind forgets a failed write to the temporary: check it first.
  check_output(attribute_file);
  std::rewind(attribute_file);
  copy_attribute_blocks(attribute_file, parser_file, parser_file_name);
  check_input(attribute_file);
}

void write_prologue(text_buffer &out) {
  // The byacc macros that the %{ %} text uses come before it.
  if (definitions_mention_byacc_macros & ~definitions_define_byacc_macros)
    write_byacc_macros(parser_file, definitions_define_byacc_macros);
  if (!semantic_parser) copy_attribute_text();
  // A YYDEBUG of the compiler's command line wins: -DYYDEBUG=0 leaves the
  // trace out even under -t.
  if (debug_flag) out.text("#ifndef YYDEBUG\n#define YYDEBUG 1\n#endif\n");
  if (error_verbose) out.text("#ifndef YYERROR_VERBOSE\n#define YYERROR_VERBOSE 1\n#endif\n");
  if (end_token_alias) {
    out.text("#define YYEOF_ALIAS\t");
    out.number(end_token_alias, 0);
    out.character('\n');
  }
  if (!end_token_name.empty()) {
    out.text("#define YYEOF_NAME\t");
    out.text(end_token_name.c_str());
    out.character('\n');
  }
  if (lac_flag) out.text("#define YYLAC 1\n");
  write_parser_interface(out);
  if (semantic_parser) {
    out.text("#include \"");
    out.text(attribute_include_name);
    out.text("\"\n");
  }
  out.text("#include <stdio.h>\n\n");
  out.text("#ifndef __STDC__\n#define const\n#endif\n\n");
}

void release_state_cores() {
  release(state_cores);
  state_list.clear();
  state_list.shrink_to_fit();
}

void write_constants(text_buffer &out) {
  out.text("\n\n#define\tYYFINAL\t\t");
  out.number(accepting_state, 0);
  out.text("\n#define\tYYFLAG\t\t");
  out.number(table_flag(), 0);
  out.text("\n#define\tYYNTBASE\t");
  out.number(token_count, 0);
  out.character('\n');
}

// User token codes 0 .. max_user_token to symbol numbers; code 0 is the
// end of input whatever the map holds there.
void write_token_translation(text_buffer &out) {
  if (!user_token_numbers_used) {
    out.text("\n#define YYTRANSLATE(x) (x)\n");
    return;
  }
  out.text("\n#define YYTRANSLATE(x) ((unsigned)(x) <= ");
  out.number(max_user_token, 0);
  out.text(" ? yytranslate[x] : ");
  out.number(symbol_count, 0);
  out.text(")\n");
  // The largest code, for the search from a token back to its code.
  if (lac_flag || error_verbose) {
    out.text("#define YYMAXUTOK ");
    out.number(max_user_token, 0);
    out.character('\n');
  }
  write_sized_table(out, token_count <= 126 ? "char" : "short", "yytranslate", max_user_token, 6,
                    4, [](int k) { return k == 0 ? 0 : int(user_token_map[k]); });
}

void write_rhs_tables(text_buffer &out) {
  write_sized_table(out, "short", "yyprhs", rule_count, 6, 4,
                    [](int k) { return k == 0 ? 0 : int(rule_rhs_start[k]); });
  // Entry 0 is rule 1's first entry as it stands; later end markers are 0.
  int most = 0;
  for (int k = 0; k < item_count; ++k) most = std::max(most, int(rule_items[k]));
  const int first = item_count > 0 ? int(rule_items[0]) : 0;
  write_table(out, table_type("short", std::min(first, 0), most), "yyrhs", item_count - 1,
              [](text_buffer &o, int k) {
    int item = rule_items[k];
    if (k == 0)
      o.number(item, 4);
    else if (item > 0)
      o.number(item, 4);
    else
      o.number(0, 6);
  });
}

void write_state_symbols(text_buffer &out) {
  write_sized_table(out, "short", "yystos", state_count - 1, 6, 6,
                    [](int k) { return k == 0 ? 0 : int(state_symbol[k]); });
}

// A symbol name as the body of a C string literal.
void write_quoted_name(text_buffer &out, const std::string &name) {
  out.character('"');
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      out.character('\\');
      out.character(char(c));
    } else if (c == '\n') {
      out.text("\\n");
    } else if (c == '\t') {
      out.text("\\t");
    } else if (c == '\b') {
      out.text("\\b");
    } else if (c < 32 || c > 126) {
      char octal[5] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                       char('0' + (c & 7)), '\0'};
      out.text(octal);
    } else {
      out.character(char(c));
    }
  }
  out.character('"');
}

void write_rule_tables(text_buffer &out) {
  if (!semantic_parser) gather_rule_records();
  // Within the 16-bit bounds a line past 32767 is written as 32767, as it
  // always was; a parser whose tables are wide anyway gets the true lines.
  const bool wide = parser_is_wide();
  write_sized_table(out, "short", "yyrline", rule_count, 6, 4, [wide](int k) {
    return k == 0 ? 0 : wide ? int(rule_line[k]) : std::min(int(rule_line[k]), 32767);
  });

  // Token names 1 .. token_count - 1 and, last, the first nonterminal's.
  write_table(out, "char * const", "yytname", token_count, [](text_buffer &o, int k) {
    if (k == 0)
      o.number(0, 6);
    else
      write_quoted_name(o, symbol_names[k]);
  });

  // The aliases of the tokens that have one, by which the messages and
  // the trace name them; each alias is a C string literal as written.
  bool aliased = false;
  for (const std::string &alias : token_aliases) aliased = aliased || !alias.empty();
  if (aliased && !semantic_parser) {
    out.text("\n#define YYTOKEN_ALIASES 1");
    write_table(out, "char * const", "yyalias", token_count - 1, [](text_buffer &o, int k) {
      if (std::size_t(k) < token_aliases.size() && !token_aliases[k].empty())
        o.text(token_aliases[k]);
      else
        o.number(0, k == 0 ? 6 : 0);
    });
  }

  write_sized_table(out, "short", "yyr1", rule_count, 6, 4,
                    [](int k) { return k == 0 ? 0 : int(rule_lhs[k]); });
  release(rule_lhs);

  write_sized_table(out, "short", "yyr2", rule_count, 6, 4,
                    [](int k) { return k == 0 ? 0 : rule_length(k); });
  release(rule_rhs_start);
}

// The compiled messages: the error states in ascending order and, in
// the same order, their texts, which the skeleton's error path looks up.
void write_error_messages(text_buffer &out) {
  out.text("\n#define YYERROR_MESSAGES ");
  out.number(int(error_messages.size()), 0);
  out.character('\n');
  write_number_table(out, "int", "yyerror_message_states", int(error_messages.size()) - 1, 6, 6,
                     [](int k) { return int(error_messages[k].state); });
  write_table(out, "char * const", "yyerror_message_texts", int(error_messages.size()) - 1,
              [](text_buffer &o, int k) { write_quoted_name(o, error_messages[k].text); });
}

// With lookahead correction, the rules whose reductions in a row the
// parser still checks; without any, no table and no test.
void write_lac_checks(text_buffer &out) {
  if (lac_safety.any_checked_rule) {
    out.text("\n#define YYLACCHECKS 1\n");
    write_sized_table(out, "char", "yylacchecks", rule_count, 6, 4,
                      [](int k) { return int(lac_safety.checked_rules[k]); });
  }
  release_lac_safe_reductions();
}

}  // namespace

void write_parser() {
  if (semantic_parser && lac_flag)
    fatal_error("--lac needs the simple parser, not %semantic_parser");
  if (lac_flag) find_lac_safe_reductions();
  text_buffer out;
  write_prologue(out);
  release_state_cores();
  write_constants(out);
  write_token_translation(out);
  if (semantic_parser) write_rhs_tables(out);
  release(rule_items);
  // The symbol of each state, for the semantic skeleton, for the
  // destructors of the values that the parser discards and for the
  // printers of those it pops.
  if (semantic_parser || !destructor_pieces.empty() || !printer_pieces.empty()) write_state_symbols(out);
  write_rule_tables(out);
  out.flush(parser_file);

  write_compressed_tables(out);
  if (lac_flag) write_lac_checks(out);
  if (writes_direct_machine()) gather_direct_machine();
  if (!semantic_parser) write_parse_records(out);
  if (!error_messages.empty()) write_error_messages(out);
  out.flush(parser_file);
  write_skeleton_and_epilogue(out);
  out.flush(parser_file);
}
