// The symbol table: a fixed chained hash table of symbol entries, plus the
// list of all entries in creation order. The chains of the fixed table grow
// with the grammar (its hash has 16384 values at most), so past a few
// thousand symbols names are found through a map beside it, which keeps a
// lookup at constant cost for grammars of any number of symbols; the chains
// stay as they are.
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
// Filled once the table holds map_from_count entries, and kept from then on.
std::unordered_map<std::string, symbol_entry *> entries_by_name;
constexpr int map_from_count = 2048;
bool names_mapped = false;

symbol_entry *find_in_chain(const std::string &name, int chain) {
  for (symbol_entry *s = chain_heads[std::size_t(chain)]; s; s = s->hash_next)
    if (s->name == name) return s;
  return nullptr;
}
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
  entries_by_name.clear();
  names_mapped = false;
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
  if (!names_mapped) return find_in_chain(name, symbol_hash(name));
  auto found = entries_by_name.find(name);
  return found == entries_by_name.end() ? nullptr : found->second;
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
  const int i = symbol_hash(name);
  if (!names_mapped) {
    if (symbol_entry *s = find_in_chain(name, i)) return s;
  } else {
    auto found = entries_by_name.find(name);
    if (found != entries_by_name.end()) return found->second;
  }

  // symbol_count counts the end-of-input symbol 0 as well as every entry.
  if (symbol_count >= count_limit) too_many("symbols", symbol_count + 1LL);
  ++symbol_count;
  symbol_entry &s = entries.emplace_back();
  s.name = name;
  s.hash_next = chain_heads[i];
  chain_heads[i] = &s;
  if (names_mapped) {
    entries_by_name.emplace(name, &s);
  } else if (entries.size() >= std::size_t(map_from_count)) {
    entries_by_name.reserve(entries.size() * 2);
    for (symbol_entry &e : entries) entries_by_name.emplace(e.name, &e);
    names_mapped = true;
  }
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
  std::unordered_map<std::string, symbol_entry *>().swap(entries_by_name);
  names_mapped = false;
  chain_heads.assign(SYMBOL_HASH_SIZE, nullptr);
  first_created_symbol = nullptr;
  last_created_symbol = nullptr;
}

void record_token_aliases() {
  token_aliases.assign(static_cast<std::size_t>(token_count), std::string());
  for (const auto &[name, token] : literal_aliases)
    if (!token->end_alias && token->number > 0 && token->number < token_count)
      token_aliases[static_cast<std::size_t>(token->number)] = name;
}
