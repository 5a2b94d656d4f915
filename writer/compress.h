// Compression of the action and goto tables: one vector per state (token
// actions without the default reduction) and one per nonterminal (gotos
// without the default target), overlaid into yytable/yycheck.
#pragma once

#include <cstdint>
#include <vector>

class text_buffer;

// Per vector: states 0 .. state_count - 1, then the nonterminals in order.
extern int vector_count;
extern std::vector<std::vector<int32_t>> vector_keys;    // ascending
extern std::vector<std::vector<int32_t>> vector_values;
extern std::vector<int32_t> vector_size;
extern std::vector<int32_t> vector_span;                 // last - first key + 1

extern std::vector<int32_t> action_buffer;               // token_count entries
extern std::vector<int32_t> packing_order;
extern int packed_vector_count;
extern std::vector<int32_t> vector_offset;               // YYFLAG when empty
// The packed table, grown as vectors are placed; cells past last_used_cell
// are free.
extern std::vector<int32_t> packed_values;               // free: 0
extern std::vector<int32_t> packed_keys;                 // free: -1
extern int first_free_cell;
extern int last_used_cell;

// Sizes the per-vector data for `count` vectors, all empty, and the goto
// tally for state_count states.
void allocate_vectors(int count);
// The action row of a state into action_buffer; returns its default rule.
int build_action_row(int state);
void record_state_vector(int state);
// The most frequent target of a nonterminal's gotos, -1 without gotos.
int choose_default_goto(int nonterminal);
void record_goto_vector(int nonterminal, int default_state);
// packing_order: span descending, size descending, vector number ascending.
void sort_vectors();
// Offsets for every vector of packing_order into vector_offset.
void place_vectors();
int find_identical_vector(int position);
int pack_vector(int position);

// Step 13 of write_parser: the action and goto tables.
void write_compressed_tables(text_buffer &out);
