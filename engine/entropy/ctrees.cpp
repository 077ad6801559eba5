/*
 * Resolves the stored trees one after another against the same taxa.
 */
#include "engine/entropy/ctrees.h"

namespace loxa::engine {

void CTrees::BuildTrees() {
    for (std::size_t i = 0; i < treeList.size(); ++i) {
        CTree& tree = treeList[i];
        if (tree.IsBuilt()) continue;
        try {
            tree.Build(taxa);
        } catch (const TreeError& e) {
            // Puts the one-based number before the reason; other exception types pass unchanged.
            throw TreeError("Tree " + std::to_string(i + 1) + " (\"" + tree.GetName() +
                            "\"): " + e.what());
        }
    }
}

} // namespace loxa::engine
