#ifndef LOXA_NEXUS_NXSTREESBLOCK_H
#define LOXA_NEXUS_NXSTREESBLOCK_H

/**
 * @file
 * @brief The TREES block: named trees in parenthetical notation and their translation table.
 */

#include "nexus/nxsblock.h"
#include "nexus/nxsdefs.h"
#include "nexus/nxstaxablock.h"

namespace loxa::nexus {

/**
 * @brief Reads TRANSLATE, TREE and UTREE and keeps every tree as it was written.
 *
 * A tree is stored with its name, its description (the parenthesised group exactly as
 * read, without the terminating ";") and whether it is rooted: TREE is rooted and UTREE
 * unrooted unless a command comment [&R] or [&U] before the description says otherwise.
 * The translation table stays here; the tree analysis reads taxon numbers from the
 * descriptions directly. A TRANSLATE table met while the taxa block is empty fills it.
 */
class NxsTreesBlock : public NxsBlock {
public:
    /// An empty block whose labels refer to @p tb (not owned).
    explicit NxsTreesBlock(NxsTaxaBlock* tb);

    /// Makes the block refer to another taxa block.
    void ReplaceTaxaBlockPtr(NxsTaxaBlock* tb) { taxa = tb; }

    unsigned GetNumTrees() const { return ntrees; }
    /// 0-based index of the tree marked with '*'; 0 when none was marked.
    unsigned GetNumDefaultTree() const { return defaultTree; }
    bool IsDefaultTree(unsigned i) const { return i == defaultTree; }
    bool IsRootedTree(unsigned i) const { return rooted[i]; }
    NxsString GetTreeName(unsigned i) const { return treeName[i]; }
    /// The description of tree @p i as read, e.g. "(1,(2,3))".
    NxsString GetTreeDescription(unsigned i) const { return treeDescription[i]; }
    /// The TRANSLATE entries: key as written to taxon label.
    const NxsStringMap& GetTranslateTable() const { return translateList; }

    void Report(std::ostream& out) override;
    void Reset() override;
    void Read(NxsToken& token) override;
    std::unique_ptr<NxsBlock> SaveContents() const override { return CopyContents(*this); }
    void RestoreContents(NxsBlock& saved) override { MoveContents(*this, saved); }

private:
    void HandleTranslateCommand(NxsToken& token);
    void HandleTree(NxsToken& token);
    void HandleUtree(NxsToken& token);
    /// Reads one TREE (@p utree false) or UTREE command after its name.
    void HandleTreeDescription(NxsToken& token, bool utree);

    NxsStringMap translateList;
    NxsStringVector treeName;
    NxsStringVector treeDescription;
    NxsBoolVector rooted;
    NxsTaxaBlock* taxa;
    unsigned ntrees = 0;
    unsigned defaultTree = 0;
};

} // namespace loxa::nexus

#endif
