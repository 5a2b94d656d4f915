// The states that a graph of the conflicts draws (--graph-conflicts).
#pragma once

#include <cstdint>
#include <vector>

// Per state, whether the graph draws it: every state that keeps a
// conflict, every state within two transitions of one (either way along
// them), and the states of one shortest path from state 0 to each.
std::vector<uint8_t> choose_conflict_focus();
