// The rules section: rules, alternatives, mid-rule actions turned into
// generated empty rules, %prec, guards and the declarations allowed between
// rules, and the checks at the end of the section.
#include <cstdio>

#include "reader/reader_internal.h"
#include "support/c_scan.h"
#include "support/macro_scan.h"
#include "support/diagnostics.h"
#include "support/included_headers.h"

rule_node *rule_list;
int generated_symbol_count;

namespace {
std::deque<rule_node> rule_nodes;

rule_node *new_node(symbol_entry *symbol) {
  rule_node &node = rule_nodes.emplace_back();
  node.symbol = symbol;
  return &node;
}

void count_rule() {
  if (rule_count >= count_limit) too_many("rules", rule_count + 1LL);
  ++rule_count;
}

void count_item() {
  if (item_count >= count_limit) too_many("items", item_count + 1LL);
  ++item_count;
}

void make_nonterminal(symbol_entry *s) {
  s->kind = SYMBOL_NONTERMINAL;
  s->number = static_cast<int32_t>(nonterminal_count++);
}

symbol_entry *generate_nonterminal() {
  ++generated_symbol_count;
  lexeme_text = "@" + std::to_string(generated_symbol_count);
  symbol_entry *s = lookup_symbol(lexeme_text);
  make_nonterminal(s);
  return s;
}

// %define api.value.type {T}: the value type is T, declared as a %union's
// type is, once, where the default would stand.
void write_value_type() {
  std::string declaration = "typedef " + value_type_text + " YYSTYPE;\n";
  if (symbol_prefix_used()) declaration += "#define " + prefixed_type_name("STYPE") + " YYSTYPE\n";
  std::string guarded = "#ifndef YYSTYPE_IS_DECLARED\n#define YYSTYPE_IS_DECLARED 1\n" + declaration + "#endif\n";
  std::fputs(guarded.c_str(), attribute_file);
  if (defines_file && symbol_prefix_used()) {
    std::fprintf(defines_file, "typedef %s %s;\n", value_type_text.c_str(), prefixed_type_name("STYPE").c_str());
    write_header_type_name("YYSTYPE", "STYPE");
    std::fputs("#define YYSTYPE_IS_DECLARED 1\n", defines_file);
  } else if (defines_file) {
    std::fputs(guarded.c_str(), defines_file);
  }
}

// The end of input in a rule: one name of it may stand in rules, and only
// in the simple parser, whose skeleton takes it at the end of input.
void note_end_alias_in_rule(symbol_entry *s) {
  if (s->in_rule) return;
  if (semantic_parser) fatal_format("%s, the end of input, in a rule needs the simple parser", s->name.c_str());
  for (symbol_entry *other = first_created_symbol; other; other = other->next_created)
    if (other != s && other->in_rule)
      fatal_format("%s and %s both name the end of input in rules", other->name.c_str(), s->name.c_str());
  s->in_rule = true;
}

const char *tag_text(const std::string *tag) { return tag ? tag->c_str() : ""; }

bool same_tag(const std::string *a, const std::string *b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

// %type between rules: the declaration ends at the first token that is
// neither an identifier nor a comma; a ';' there is consumed.
int read_rules_type_declaration() {
  if (next_token() != LEX_TYPE_TAG) fatal_error("ill-formed %type declaration");
  const std::string *tag = new_type_tag(lexeme_text);
  int t;
  for (;;) {
    t = next_token();
    if (t == LEX_IDENTIFIER) {
      if (lexeme_symbol->type_tag)
        fatal_format("type redeclaration for %s", lexeme_symbol->name.c_str());
      lexeme_symbol->type_tag = tag;
    } else if (t != LEX_COMMA) {
      break;
    }
  }
  return t == LEX_SEMICOLON ? next_token() : t;
}

struct rule_reader {
  symbol_entry *lhs = nullptr;
  rule_node *previous_end = nullptr;  // terminator of the last complete rule

  // Reads one rule starting at t (an identifier or a bar); returns the
  // token that follows it.
  int read_rule(int t) {
    if (t == LEX_IDENTIFIER) {
      lhs = lexeme_symbol;
      if (next_token() != LEX_COLON) fatal_error("ill-formed rule");
    }
    if (rule_count == 0) {
      if (t == LEX_BAR) fatal_error("grammar starts with vertical bar");
      if (!start_declared) start_entry = lhs;
    }

    count_rule();
    count_item();
    note_rule_line();
    rule_node *head = new_node(lhs);
    if (previous_end)
      previous_end->next = head;
    else
      rule_list = head;
    rule_node *insertion = previous_end;

    if (lhs->kind == SYMBOL_UNKNOWN)
      make_nonterminal(lhs);
    else if (lhs->kind == SYMBOL_TOKEN)
      fatal_format("rule given for %s, which is a token", lhs->name.c_str());

    int offset = 0;
    int actions = 0;
    bool pending = false;
    symbol_entry *first = nullptr;
    rule_node *last = head;
    // %empty marks the alternative empty: only an action may follow it.
    bool marked_empty = false;
    for (;;) {
      t = next_token();
      if (t == LEX_KW_EMPTY) {
        if (offset != 0 || marked_empty) fatal_error("%empty in an alternative that is not empty");
        marked_empty = true;
        continue;
      }
      if (t == LEX_IDENTIFIER) {
        symbol_entry *s = lexeme_symbol;
        int after = next_token();
        push_back_token(after);
        lexeme_symbol = s;
        if (after == LEX_COLON) break;  // s opens the next rule
        if (marked_empty) fatal_error("%empty in an alternative that is not empty");
        if (!first) first = s;
        if (pending) {
          insertion = insert_generated_rule(insertion, head, last);
          last = last->next;
          pending = false;
        }
        count_item();
        last->next = new_node(s);
        last = last->next;
        ++offset;
        if (s->end_alias) note_end_alias_in_rule(s);
      } else if (t == LEX_BRACE) {
        // An action right after another one: the earlier one gets its own
        // empty rule, so that each has a case of its own.
        if (pending) {
          if (marked_empty) fatal_error("%empty in an alternative that is not empty");
          insertion = insert_generated_rule(insertion, head, last);
          last = last->next;
        }
        copy_action_text(head, offset);
        pending = true;
        ++actions;
        ++offset;
      } else {
        break;
      }
    }
    rule_node *end = new_node(nullptr);
    last->next = end;
    previous_end = end;

    if (t == LEX_KW_PREC) {
      next_token();
      head->precedence_symbol = lexeme_symbol;
      t = next_token();
      // "%prec X %empty" marks the alternative empty as "%empty %prec X" does.
      if (t == LEX_KW_EMPTY) {
        if (offset != 0 || marked_empty) fatal_error("%empty in an alternative that is not empty");
        t = next_token();
      }
    }
    if (t == LEX_KW_GUARD) {
      if (!semantic_parser) fatal_error("%guard present but %semantic_parser not specified");
      copy_guard_text(head, offset);
      t = next_token();
    } else if (t == LEX_BRACE) {
      if (pending) fatal_error("two actions at end of one rule");
      copy_action_text(head, offset);
      t = next_token();
    } else if (actions == 0 && first && !same_tag(lhs->type_tag, first->type_tag)) {
      warning_format("type clash ('%s' '%s') on default action", tag_text(lhs->type_tag),
                     tag_text(first->type_tag));
    }
    if (t == LEX_SEMICOLON) t = next_token();
    return t;
  }

  // The empty rule @N for the pending action, placed after the insertion
  // point (before the current rule), and @N appended to the current rule.
  // Returns the new insertion point.
  rule_node *insert_generated_rule(rule_node *insertion, rule_node *head, rule_node *last) {
    symbol_entry *generated = generate_nonterminal();
    count_rule();
    count_item();
    note_rule_line();
    rule_node *gen_head = new_node(generated);
    rule_node *gen_end = new_node(nullptr);
    gen_head->next = gen_end;
    gen_end->next = head;
    if (insertion)
      insertion->next = gen_head;
    else
      rule_list = gen_head;
    count_item();
    last->next = new_node(generated);
    return gen_end;
  }
};
}  // namespace

void reset_rules() {
  rule_nodes.clear();
  rule_list = nullptr;
  generated_symbol_count = 0;
  rule_line.assign(10, 0);
}

void note_rule_line() {
  if (rule_count >= static_cast<int>(rule_line.size())) rule_line.resize(2 * rule_count);
  // Lines are kept in 16 bits; a line beyond that range is held at the top.
  rule_line[rule_count] = static_cast<int32_t>(current_line);
}

void read_rules() {
  rule_reader reader;
  int t = next_token();
  while (t != LEX_SECTION_MARK && t != LEX_EOF) {
    if (t == LEX_IDENTIFIER || t == LEX_BAR) {
      t = reader.read_rule(t);
      continue;
    }
    switch (t) {
      case LEX_KW_TOKEN: declare_symbols(SYMBOL_TOKEN, SYMBOL_NONTERMINAL); break;
      case LEX_KW_NTERM: declare_symbols(SYMBOL_NONTERMINAL, SYMBOL_TOKEN); break;
      case LEX_KW_UNION: copy_union(); break;
      case LEX_KW_START: declare_start(); break;
      case LEX_KW_EXPECT: read_expect(); break;
      case LEX_KW_EXPECT_RR: read_expect_rr(); break;
      case LEX_KW_TYPE: t = read_rules_type_declaration(); continue;
      case LEX_DEFINITIONS_OPEN: copy_definition_block(); break;
      // A ';' of its own after a rule's own ';' ends nothing more.
      case LEX_SEMICOLON: break;
      default: fatal_error("invalid input");
    }
    t = next_token();
  }
  // The rest of the file after the second "%%" belongs to the parser writer.
  return_pending_chars();

  if (rule_count == 0) fatal_error("no input grammar");
  file_scope_names names;
  scan_file_scope(definition_text, names);
  macro_mentions byacc;
  scan_macro_mentions(definition_text.data(), definition_text.size(), byacc_macro_names, BYACC_MACRO_COUNT, byacc);
  definitions_mention_byacc_macros = byacc.mentioned;
  definitions_define_byacc_macros = byacc.defined;
  std::string().swap(definition_text);
  // What %code blocks declare, and the headers they include, count as the
  // %{ %} text does: they stand before the parser's declarations too.
  for (const placed_code &piece : placed_code_blocks) {
    file_scope_names code_names;
    scan_file_scope(piece.text, code_names);
    names.functions.insert(code_names.functions.begin(), code_names.functions.end());
    names.includes.insert(names.includes.end(), code_names.includes.begin(), code_names.includes.end());
  }
  scan_included_headers(names, grammar_directory());
  // A declaration written with YYLEX_DECL() or YYERROR_DECL() declares yylex or yyerror.
  definitions_declare_yylex = names.functions.count("yylex") != 0 || names.functions.count("YYLEX_DECL") != 0;
  definitions_declare_yyerror = names.functions.count("yyerror") != 0 || names.functions.count("YYERROR_DECL") != 0;
  // A value type typedef'd in the C text is the type; the default would
  // replace it. A typedef that the C text includes from a header comes
  // with YYSTYPE_IS_DECLARED, as the -d header's union does.
  if (!value_type_text.empty()) {
    write_value_type();
  } else if (!union_declared && names.typedefs.count("YYSTYPE") == 0) {
    static const char default_type[] =
        "#if !defined(YYSTYPE) && !defined(YYSTYPE_IS_DECLARED)\n#define YYSTYPE int\n#endif\n";
    std::fputs(default_type, attribute_file);
    if (symbol_prefix_used()) write_prefix_type_alias(attribute_file);
    if (defines_file && symbol_prefix_used()) {
      std::fprintf(defines_file, "typedef int %s;\n", prefixed_type_name("STYPE").c_str());
      write_header_type_name("YYSTYPE", "STYPE");
    } else if (defines_file) {
      std::fputs(default_type, defines_file);
    }
  }
  for (symbol_entry *s = first_created_symbol; s; s = s->next_created) {
    if (s->kind != SYMBOL_UNKNOWN) continue;
    std::fprintf(stderr, "symbol %s used, not defined as token, and no rules for it\n", s->name.c_str());
    failure_status = 1;
    make_nonterminal(s);
  }
  // A name of the end of input that no rule uses is no token of its own.
  for (symbol_entry *s = first_created_symbol; s; s = s->next_created)
    if (s->end_alias && !s->in_rule) --symbol_count;
  token_count = symbol_count - nonterminal_count;
}
