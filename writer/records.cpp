// The parse records of records.h, gathered and written.
#include "writer/records.h"

#include "grammar/grammar.h"
#include "support/text_buffer.h"
#include "writer/table_types.h"

// Turns the packed rules into pairs, then writes the four record tables, emptying each once
// written, so all gathering must come first.
parse_records records;

void gather_rule_records() {
  std::vector<int32_t> &rules = records.rules;
  // Rules count from 1; the pair for rule 0 stays zero.
  rules.assign(2 * std::size_t(rule_count + 1), 0);
  std::vector<bool> has_action(rule_count + 1);
  for (int r : rules_with_actions) has_action[r] = true;
  for (int r = 1; r <= rule_count; ++r) {
    int length = rule_length(r);
    rules[2 * r] = int32_t(rule_lhs[r] - token_count);
    // The extra -1 marks even an empty rule's action: length 0 gives -1, length 3 gives -4.
    rules[2 * r + 1] = int32_t(has_action[r] ? -1 - length : length);
  }
}

namespace {

void write_pairs(text_buffer &out, const char *name, std::vector<int32_t> &table) {
  write_sized_table(out, "short", name, int(table.size()) - 1, 6, 6,
                    [&](int k) { return int(table[k]); });
  // Swapping with an empty vector gives the storage back; clear() would keep the capacity.
  std::vector<int32_t>().swap(table);
}

}  // namespace

void write_parse_records(text_buffer &out) {
  write_pairs(out, "yyrules", records.rules);
  write_pairs(out, "yystates", records.states);
  write_pairs(out, "yygotos", records.gotos);
  write_pairs(out, "yycells", records.cells);
}
