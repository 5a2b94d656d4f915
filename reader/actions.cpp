// Copying actions and guards into the action and guard files, with the
// value references $$, $n, $<type>n and the location references @n
// translated into the parser's stack expressions.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"
#include "support/line_directives.h"
#include "support/settings.h"
#include "support/text_buffer.h"

namespace {
// Magnitudes of $n and @n are held here: no stack is that deep, and the
// arithmetic on them stays far from overflow.
constexpr int REFERENCE_CEILING = 1000000000;

enum class copier { action, guard };

// References are the bulk of what the copiers write; these avoid the cost
// of formatted output for them.
void write_text(FILE *out, const char *text) { fwrite_unlocked(text, 1, std::strlen(text), out); }

void write_index(FILE *out, const char *stack, int index) {
  char buffer[32];
  std::size_t length = std::strlen(stack);
  std::memcpy(buffer, stack, length);
  char *end = std::to_chars(buffer + length, buffer + sizeof buffer - 1, index).ptr;
  *end++ = ']';
  fwrite_unlocked(buffer, 1, end - buffer, out);
}

void write_type(FILE *out, const std::string &type) {
  putc_unlocked('.', out);
  fwrite_unlocked(type.data(), 1, type.size(), out);
}

struct text_copier {
  copier kind;
  FILE *out;
  rule_node *head;
  int offset;
  // Whether the body holds anything but blanks, semicolons and comments:
  // an action without it does nothing when it runs.
  bool has_code = false;

  // Copies a string or character constant after its opening quote.
  void copy_string(int quote) {
    putc_unlocked(quote, out);
    for (;;) {
      int c = read_char();
      if (c == '\n' || c == EOF) fatal_error("unterminated string");
      putc_unlocked(c, out);
      if (c == quote) return;
      if (c == '\\') {
        c = read_char();
        if (c == EOF || (c == '\n' && kind == copier::guard)) fatal_error("unterminated string");
        putc_unlocked(c, out);
        if (c == '\n') ++current_line;
      }
    }
  }

  int read_signed_number() {
    int c = read_char();
    bool negative = false;
    if (c == '-') {
      negative = true;
      c = read_char();
    }
    int value = 0;
    while (is_digit(c)) {
      value = value >= REFERENCE_CEILING / 10 ? REFERENCE_CEILING : value * 10 + (c - '0');
      c = read_char();
    }
    unread_char(c);
    return negative ? -value : value;
  }

  void warn_untyped(const char *what) {
    if (union_declared)
      warning_format("%s of '%s' has no declared type.", what, head->symbol->name.c_str());
  }

  // After '$'; returns the next character to handle.
  int copy_value_reference() {
    int c = read_char();
    bool explicit_type = false;
    if (c == '<') {
      explicit_type = true;
      lexeme_text.clear();
      for (;;) {
        c = read_char();
        if (c == '>' || c == EOF || c == '\0') break;
        if (static_cast<int>(lexeme_text.size()) >= TYPE_NAME_MAX)
          fatal_format("type name too long (%d max)", TYPE_NAME_MAX);
        lexeme_text += static_cast<char>(c);
      }
      c = read_char();
    }
    const std::string *type = explicit_type ? &lexeme_text : nullptr;

    if (c == '$') {
      write_text(out, "yyval");
      if (!explicit_type) type = head->symbol->type_tag;
      if (type)
        write_type(out, *type);
      else
        warn_untyped("$$");
      return read_char();
    }
    if (is_digit(c) || c == '-') {
      unread_char(c);
      int n = read_signed_number();
      if (!explicit_type && n >= 1) type = symbol_type_at(head, n);
      write_index(out, "yyvsp[", n - offset);
      if (type) {
        write_type(out, *type);
      } else {
        char what[16];
        std::snprintf(what, sizeof what, "$%d", n);
        warn_untyped(what);
      }
      return read_char();
    }
    if (c == EOF) end_of_file();
    fatal_format("$%c is invalid", c);
  }

  // After '@'; returns the next character to handle.
  int copy_location_reference() {
    int c = read_char();
    // @$: the location of the rule's result, which the simple skeleton
    // keeps in yyloc while the action runs.
    if (c == '$' && kind == copier::action && !semantic_parser) {
      write_text(out, "yyloc");
      locations_used = 1;
      return read_char();
    }
    if (!is_digit(c) && c != '-') {
      if (kind == copier::action) fatal_error("invalid @-construct");
      if (c == EOF) end_of_file();
      fatal_format("@%c is invalid", c);
    }
    unread_char(c);
    int n = read_signed_number();
    write_index(out, "yylsp[", n - offset);
    locations_used = 1;
    return read_char();
  }

  [[noreturn]] void end_of_file() {
    fatal_error(kind == copier::action ? "unmatched '{'" : "unterminated %guard clause");
  }

  // "\ncase %d:\n", "#line %d \"%s\"\n" unless -l, and the opening brace,
  // handed to the stream in one write.
  void write_case_head() {
    static text_buffer head;
    head.text("\ncase ");
    head.number(rule_count, 0);
    head.text(":\n");
    if (!no_lines_flag) {
      head.text("#line ");
      head.number(current_line, 0);
      head.character(' ');
      head.text(quoted_grammar_path().c_str());
      head.character('\n');
    }
    head.character('{');
    head.flush(out);
  }

  // The body of an action, up to its closing brace (not written), or of a
  // guard: up to a ';' until a '}' has been copied, then up to the brace
  // that brings the depth back to 0.
  void copy_body() {
    const bool guard = kind == copier::guard;
    int depth = guard ? 0 : 1;
    bool brace_closed = false;
    int c = read_char();
    for (;;) {
      if (guard && !brace_closed && c == ';') return;
      switch (c) {
        case '\n':
          putc_unlocked(c, out);
          ++current_line;
          break;
        case '{':
          putc_unlocked(c, out);
          has_code = true;
          ++depth;
          break;
        case '}':
          if (!guard) {
            if (--depth == 0) return;
            putc_unlocked(c, out);
            has_code = true;
            break;
          }
          putc_unlocked(c, out);
          brace_closed = true;
          if (depth == 0) fatal_error("unmatched right brace ('}')");
          if (--depth == 0) return;
          break;
        case '"':
        case '\'':
          has_code = true;
          copy_string(c);
          break;
        case '/':
          putc_unlocked(c, out);
          c = read_char();
          if (c == '/') {
            putc_unlocked(c, out);
            skip_line_comment(out);
            break;
          }
          if (c != '*') {
            has_code = true;
            continue;
          }
          putc_unlocked(c, out);
          copy_comment(out, nullptr, "unterminated comment");
          break;
        case '$':
          has_code = true;
          c = copy_value_reference();
          continue;
        case '@':
          has_code = true;
          c = copy_location_reference();
          continue;
        case EOF:
          end_of_file();
        default:
          putc_unlocked(c, out);
          if (c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r' && c != ';') has_code = true;
      }
      c = read_char();
    }
  }
};

const char closing_text[] = ";\n    break;}";
}  // namespace

const std::string *symbol_type_at(rule_node *head, int n) {
  rule_node *node = head;
  for (int i = 0; i < n; ++i) {
    node = node->next;
    if (!node || !node->symbol) fatal_error("invalid $ value");
  }
  return node->symbol->type_tag;
}

void begin_action_texts() {
  if (!semantic_parser) {
    std::fputs("\n  switch (yyn) {\n", action_file);
    return;
  }
  std::fprintf(guard_file,
               "\n#include \"%s\"\nextern int yyerror;\nextern int yycost;\nextern char * yymsg;\n"
               "extern YYSTYPE yyval;\n\nyyguard(n, yyvsp, yylsp)\nregister int n;\n"
               "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n  yyerror = 0;\nyycost = 0;\n"
               "  yymsg = 0;\nswitch (n)\n    {",
               attribute_include_name.c_str());
  std::fprintf(action_file,
               "\n#include \"%s\"\nextern YYSTYPE yyval;\nextern int yychar;yyaction(n, yyvsp, yylsp)\n"
               "register int n;\nregister YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n  switch (n)\n{",
               attribute_include_name.c_str());
}

void end_action_texts() {
  if (!semantic_parser) {
    std::fputs("\n}\n", action_file);
    return;
  }
  write_line_back(guard_file, guard_file_name);
  std::fputs("\n    }\n}\n", guard_file);
  std::fputs("\n    }\n}\n", action_file);
}

void copy_action_text(rule_node *head, int stack_offset) {
  text_copier copy{copier::action, action_file, head, semantic_parser ? 0 : stack_offset};
  int64_t start = std::ftell(action_file);
  copy.write_case_head();
  copy.copy_body();
  std::fputs(closing_text, action_file);
  if (copy.has_code) {
    rules_with_actions.push_back(int32_t(rule_count));
    action_text_start.push_back(start);
    action_text_end.push_back(std::ftell(action_file));
  }
  // A ',' right after an action is a slip that other readers forgive.
  int c = skip_blanks_and_comments();
  if (c == ',')
    warning_format("',' after an action ignored");
  else
    unread_char(c);
}

void copy_guard_text(rule_node *head, int stack_offset) {
  text_copier copy{copier::guard, guard_file, head, semantic_parser ? 0 : stack_offset};
  copy.write_case_head();
  copy.copy_body();
  int c = skip_blanks_and_comments();
  std::fputs(closing_text, guard_file);
  if (c == '{') {
    copy_action_text(head, stack_offset);
  } else if (c == '=') {
    if (read_char() == '{') copy_action_text(head, stack_offset);
  } else {
    unread_char(c);
  }
}
