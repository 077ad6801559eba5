#include "engine/core/state_set_cells.h"

namespace loxa::engine {

void StateSetCells::Add(unsigned ti, unsigned pos, const StateSet& set) {
    // Most such cells hold the set of the cell before (the Ns of a stretch of unknown bases).
    if (sets.empty() || sets[last] != set) {
        const auto [it, fresh] = index.emplace(set, static_cast<std::uint32_t>(sets.size()));
        if (fresh) sets.push_back(set);
        last = it->second;
    }
    rows[ti].push_back({pos, last});
    ++count;
}

} // namespace loxa::engine
