// The symbol table: a fixed chained hash table of symbol entries, plus the
// list of all entries in creation order.
#include <cstdio>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"

symbol_entry *first_created_symbol;
symbol_entry *last_created_symbol;

namespace {
std::vector<symbol_entry *> chain_heads;
// Entries live here so that their addresses stay fixed while the table grows.
std::deque<symbol_entry> entries;
// String literals that are second names of tokens, by their names.
std::unordered_map<std::string, symbol_entry *> literal_aliases;
// Every string literal met so far, so that an alias cannot come after a use.
std::unordered_set<std::string> used_literals;
}  // namespace

void init_symbol_table() {
  chain_heads.assign(SYMBOL_HASH_SIZE, nullptr);
  entries.clear();
  literal_aliases.clear();
  used_literals.clear();
  first_created_symbol = nullptr;
  last_created_symbol = nullptr;
}

int symbol_hash(const std::string &name) {
  int h = 0;
  for (char c : name) h = ((h * 2) ^ static_cast<signed char>(c)) & 0x3FFF;
  return h % SYMBOL_HASH_SIZE;
}

symbol_entry *find_symbol(const std::string &name) {
  for (symbol_entry *s = chain_heads[symbol_hash(name)]; s; s = s->hash_next)
    if (s->name == name) return s;
  return nullptr;
}

symbol_entry *literal_alias(const std::string &name) {
  used_literals.insert(name);
  auto alias = literal_aliases.find(name);
  return alias == literal_aliases.end() ? nullptr : alias->second;
}

symbol_entry *literal_token(const std::string &name) {
  symbol_entry *s = lookup_symbol(name);
  if (s->kind == SYMBOL_UNKNOWN) {
    s->kind = SYMBOL_TOKEN;
    warning_format("literal %s is a token of its own, without a #define", name.c_str());
  }
  return s;
}

void declare_literal_alias(symbol_entry *token, const std::string &name) {
  auto alias = literal_aliases.find(name);
  if (alias != literal_aliases.end())
    fatal_format("%s is already an alias of %s", name.c_str(), alias->second->name.c_str());
  if (used_literals.count(name))
    fatal_format("%s is used before it is declared an alias of %s", name.c_str(), token->name.c_str());
  literal_aliases.emplace(name, token);
}

symbol_entry *lookup_symbol(const std::string &name) {
  int i = symbol_hash(name);
  for (symbol_entry *s = chain_heads[i]; s; s = s->hash_next)
    if (s->name == name) return s;

  // symbol_count counts the end-of-input symbol 0 as well as every entry.
  if (symbol_count >= count_limit) too_many("symbols", symbol_count + 1LL);
  ++symbol_count;
  symbol_entry &s = entries.emplace_back();
  s.name = name;
  s.hash_next = chain_heads[i];
  chain_heads[i] = &s;
  if (last_created_symbol)
    last_created_symbol->next_created = &s;
  else
    first_created_symbol = &s;
  last_created_symbol = &s;
  // YYEOF is predefined: the end of input, with no declaration needed.
  if (name == "YYEOF") {
    s.kind = SYMBOL_TOKEN;
    s.end_alias = true;
  }
  return &s;
}

void release_symbol_table() {
  entries.clear();
  chain_heads.assign(SYMBOL_HASH_SIZE, nullptr);
  first_created_symbol = nullptr;
  last_created_symbol = nullptr;
}
