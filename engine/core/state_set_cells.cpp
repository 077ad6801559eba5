#include "engine/core/state_set_cells.h"

namespace loxa::engine {

void StateSetCells::Add(unsigned ti, unsigned pos, const StateSet& set) {
    const auto [it, fresh] = index.emplace(set, static_cast<std::uint32_t>(sets.size()));
    if (fresh) sets.push_back(set);
    rows[ti].push_back({pos, it->second});
    ++count;
}

} // namespace loxa::engine
