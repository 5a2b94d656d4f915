// The choice of each table's element type.
#include "writer/table_types.h"

#include <algorithm>
#include <cstring>

#include "automaton/states.h"
#include "grammar/grammar.h"

bool tables_widened;

const char *table_type(const char *narrow, int64_t least, int64_t most) {
  // The ranges every C implementation guarantees: a plain char may be
  // unsigned, and a short need not reach -32768.
  if (std::strcmp(narrow, "char") == 0 && least >= 0 && most <= 127) return "char";
  if (least >= -32767 && most <= 32767) return "short";
  tables_widened = true;
  return "int";
}

bool parser_is_wide() {
  return symbol_count > 32767 || rule_count > 32766 || item_count > 32767 || state_count > 32767;
}

int table_flag() {
  return -std::max({32767, rule_count + 1, token_count, state_count});
}
