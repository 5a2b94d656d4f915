// Choosing the states around the conflicts: two breadth-first searches
// over the transitions, one from the conflicting states along and against
// the transitions, cut off at two steps, and one from state 0 along them,
// whose tree gives a shortest path to each conflicting state.
#include "report/graph_focus.h"

#include "lalr/conflict.h"
#include "lalr/lookahead.h"

namespace {

// The whole working state of the choice, released when it is made.
struct focus_search {
  std::vector<uint8_t> shown;
  // Transitions against their direction: for each state, the states that
  // enter it, as ranges of one array.
  std::vector<int32_t> entering_start;
  std::vector<int32_t> entering;
  std::vector<int32_t> distance;
  std::vector<int32_t> queue;

  template <class Visit>
  static void for_each_target(int state, Visit visit) {
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0) visit(target);  // 0: a shift removed by precedence
  }

  void index_entering_states() {
    entering_start.assign(std::size_t(state_count) + 1, 0);
    for (int state = 0; state < state_count; ++state)
      for_each_target(state, [&](int target) { ++entering_start[target + 1]; });
    for (int state = 0; state < state_count; ++state)
      entering_start[state + 1] += entering_start[state];
    entering.assign(std::size_t(entering_start[state_count]), 0);
    std::vector<int32_t> next(entering_start.begin(), entering_start.end() - 1);
    for (int state = 0; state < state_count; ++state)
      for_each_target(state, [&](int target) { entering[next[target]++] = state; });
  }

  // Every state within two transitions of a conflicting one.
  void mark_neighbourhoods() {
    distance.assign(std::size_t(state_count), -1);
    queue.clear();
    for (int state = 0; state < state_count; ++state)
      if (state_has_conflicts[state]) {
        distance[state] = 0;
        queue.push_back(state);
      }
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int state = queue[head];
      shown[state] = 1;
      if (distance[state] == 2) continue;
      auto reach = [&](int neighbour) {
        if (distance[neighbour] >= 0) return;
        distance[neighbour] = distance[state] + 1;
        queue.push_back(neighbour);
      };
      for_each_target(state, reach);
      for (int at = entering_start[state]; at < entering_start[state + 1]; ++at)
        reach(entering[at]);
    }
  }

  // One shortest path from state 0 to each conflicting state: the
  // breadth-first tree's path, states numbered lower first.
  void mark_paths_from_start() {
    std::vector<int32_t> parent(std::size_t(state_count), -1);
    queue.assign(1, 0);
    parent[0] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int state = queue[head];
      for_each_target(state, [&](int target) {
        if (parent[target] >= 0) return;
        parent[target] = state;
        queue.push_back(target);
      });
    }
    for (int state = 0; state < state_count; ++state) {
      if (!state_has_conflicts[state] || parent[state] < 0) continue;
      for (int on_path = state; on_path != 0; on_path = parent[on_path]) shown[on_path] = 1;
      shown[0] = 1;
    }
  }
};

}  // namespace

std::vector<uint8_t> choose_conflict_focus() {
  focus_search search;
  search.shown.assign(std::size_t(state_count), 0);
  if (!conflicts_found) return std::move(search.shown);
  search.index_entering_states();
  search.mark_neighbourhoods();
  search.mark_paths_from_start();
  return std::move(search.shown);
}
