// The symbol table.
#include <gtest/gtest.h>

#include <string>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"

namespace {

// Checks the symbol table directly, without the lexer: hash values, lookup that creates missing
// names, list order and large counts. The table is global, so tests that store symbols call
// fresh_table() first, which sets the count to 1 before the table is set up.
void fresh_table() {
  symbol_count = 1;
  init_symbol_table();
}

TEST(ReaderSymbols, HashExamples) {
  EXPECT_EQ(symbol_hash("error"), 179);
  EXPECT_EQ(symbol_hash("$illegal."), 538);
  EXPECT_EQ(symbol_hash("a"), 97);
  EXPECT_EQ(symbol_hash(""), 0);
  // Characters above 127 count as negative values.
  EXPECT_EQ(symbol_hash("\xc8"), ((-56) & 0x3FFF) % 1009);
}

TEST(ReaderSymbols, LookupFindsOrCreates) {
  fresh_table();
  symbol_entry *a = lookup_symbol("a");
  EXPECT_EQ(symbol_count, 2);
  EXPECT_EQ(lookup_symbol("a"), a);
  EXPECT_EQ(symbol_count, 2);
  symbol_entry *upper = lookup_symbol("A");
  EXPECT_NE(upper, a);
  EXPECT_EQ(symbol_count, 3);
  EXPECT_EQ(a->kind, SYMBOL_UNKNOWN);
  EXPECT_EQ(a->number, 0);
  EXPECT_EQ(a->type_tag, nullptr);
}

TEST(ReaderSymbols, ChainOrderAndCreationOrder) {
  fresh_table();
  // "!#" hashes like "a": ((33 * 2) ^ 35) == 97.
  ASSERT_EQ(symbol_hash("!#"), symbol_hash("a"));
  symbol_entry *a = lookup_symbol("a");
  symbol_entry *b = lookup_symbol("!#");
  // A new entry goes to the head of its hash chain, while the creation list below grows at its
  // end.
  EXPECT_EQ(b->hash_next, a);
  EXPECT_EQ(lookup_symbol("a"), a);
  EXPECT_EQ(first_created_symbol, a);
  EXPECT_EQ(a->next_created, b);
  EXPECT_EQ(last_created_symbol, b);
}

TEST(ReaderSymbols, SymbolsPast16Bits) {
  fresh_table();
  // 40000 names exceed 32767, the top of a signed 16-bit count.
  for (int i = 0; i < 40000; ++i) lookup_symbol("s" + std::to_string(i));
  EXPECT_EQ(symbol_count, 40001);
  EXPECT_EQ(lookup_symbol("s39999")->name, "s39999");
}

TEST(ReaderSymbols, Exactly32766EntriesFit) {
  fresh_table();
  for (int i = 0; i < 32766; ++i) lookup_symbol("s" + std::to_string(i));
  EXPECT_EQ(symbol_count, 32767);
}

}  // namespace
