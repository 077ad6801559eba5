#ifndef LOXA_NEXUS_NXSTAXABLOCK_H
#define LOXA_NEXUS_NXSTAXABLOCK_H

/**
 * @file
 * @brief The TAXA block: the system's list of taxon names.
 */

#include "nexus/nxsblock.h"
#include "nexus/nxsdefs.h"

namespace loxa::nexus {

/**
 * @brief Reads DIMENSIONS and TAXLABELS and keeps the labels in order.
 *
 * Label i is taxon i (0-based). Labels are stored as the tokenizer delivered them:
 * underscores turned into blanks, quotes removed, case preserved. The characters, data,
 * assumptions, trees and distances blocks look labels up here, and NEWTAXA or an import
 * fill the block through AddTaxonLabel().
 */
class NxsTaxaBlock : public NxsBlock {
public:
    /// Thrown by FindTaxon() when no label matches.
    class NxsX_NoSuchTaxon {};

    NxsTaxaBlock();

    /// Appends a label; returns its 0-based index.
    virtual unsigned AddTaxonLabel(NxsString s);

    /// 0-based index of the first label equal to @p s (case-sensitive); throws NxsX_NoSuchTaxon.
    unsigned FindTaxon(const NxsString& s) const;
    bool IsAlreadyDefined(const NxsString& s) const;
    NxsString GetTaxonLabel(unsigned i) const { return taxonLabels[i]; }
    unsigned GetNumTaxonLabels() const { return ntax; }
    unsigned GetMaxTaxonLabelLength() const;
    bool NeedsQuotes(unsigned i) const { return needsQuotes[i]; }

    void Report(std::ostream& out) override;
    void Reset() override;
    void Read(NxsToken& token) override;
    std::unique_ptr<NxsBlock> SaveContents() const override { return CopyContents(*this); }
    void RestoreContents(NxsBlock& saved) override { MoveContents(*this, saved); }

protected:
    void HandleDimensions(NxsToken& token);
    void HandleTaxlabels(NxsToken& token);
    void HandleEndblock(NxsToken& token);

    unsigned ntax = 0;
    /// NTAX of the DIMENSIONS command; 0 until one has been read.
    unsigned declaredNtax = 0;
    NxsStringVector taxonLabels;
    NxsBoolVector needsQuotes;
};

} // namespace loxa::nexus

#endif
