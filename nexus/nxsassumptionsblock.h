#ifndef LOXA_NEXUS_NXSASSUMPTIONSBLOCK_H
#define LOXA_NEXUS_NXSASSUMPTIONSBLOCK_H

/**
 * @file
 * @brief The ASSUMPTIONS block: named character sets, taxon sets and exclusion sets.
 */

#include "nexus/nxsblock.h"
#include "nexus/nxsdefs.h"

namespace loxa::nexus {

class NxsCharactersBlock;
class NxsTaxaBlock;

/**
 * @brief Reads CHARSET, TAXSET and EXSET and keeps the sets by name.
 *
 * Set names are stored as written and compared exactly. Character sets are read against
 * the current characters block, which that block announces through SetCallback() when it
 * has read a matrix. In this base block a definition cannot name other sets.
 */
class NxsAssumptionsBlock : public NxsBlock {
public:
    explicit NxsAssumptionsBlock(NxsTaxaBlock* t);

    /// Makes @p p the characters block that character sets refer to.
    void SetCallback(NxsCharactersBlock* p) { charBlockPtr = p; }

    /// The named set; an undefined name is created empty.
    NxsUnsignedSet& GetCharSet(const NxsString& name) { return charsets[name]; }
    NxsUnsignedSet& GetTaxSet(const NxsString& name) { return taxsets[name]; }
    NxsUnsignedSet& GetExSet(const NxsString& name) { return exsets[name]; }

    /// Replace the contents of @p names by the set names in name order.
    void GetCharSetNames(NxsStringVector& names) const;
    void GetTaxSetNames(NxsStringVector& names) const;
    void GetExSetNames(NxsStringVector& names) const;

    /// The taxa block's FindTaxon + 1, or 0 when there is no such taxon.
    unsigned TaxonLabelToNumber(NxsString label) override;
    void Report(std::ostream& out) override;
    void Reset() override;
    /// Keeps the sets: the sets of several ASSUMPTIONS and SETS blocks about the same data add
    /// up, a later definition replacing an earlier one of the same name. They go when the
    /// engine resets the block for new data.
    void BeginRead() override;
    void Read(NxsToken& token) override;
    std::unique_ptr<NxsBlock> SaveContents() const override { return CopyContents(*this); }
    void RestoreContents(NxsBlock& saved) override { MoveContents(*this, saved); }
    /// Marks the block as holding sets read from input, when another block (SETS) has defined
    /// them through its handlers.
    void NoteSetsRead() {
        isEmpty = false;
        isUserSupplied = true;
    }

    virtual void HandleCharset(NxsToken& token);
    virtual void HandleEndblock(NxsToken& token);
    virtual void HandleExset(NxsToken& token);
    virtual void HandleTaxset(NxsToken& token);

protected:
    /// The three set definitions share their shape; @p lookUp lets earlier sets be named.
    void ReadCharset(NxsToken& token, bool lookUp);
    void ReadTaxset(NxsToken& token, bool lookUp);
    void ReadExset(NxsToken& token, bool lookUp);

    NxsTaxaBlock* taxa;
    NxsCharactersBlock* charBlockPtr = nullptr;
    NxsUnsignedSetMap charsets;
    NxsUnsignedSetMap taxsets;
    NxsUnsignedSetMap exsets;
    NxsString def_charset;
    NxsString def_taxset;
    NxsString def_exset;

private:
    /// Reads `[*] name [(qualifiers)] =`; returns whether the set is the default one.
    bool ReadSetHeader(NxsToken& token, NxsString& name, const char* command);
    /// Reads the qualifiers in parentheses after a set's name, as programs that write linked
    /// blocks give them: `(STANDARD)`, `(CHARACTERS = title)`, `(TAXA = title)`; the token after
    /// the ")" is read.
    void ReadSetQualifiers(NxsToken& token, const NxsString& name, const char* command);
    /// Reads `[*] name = expression` of a character set into @p name, @p asDefault and @p s;
    /// returns the characters block it was read against.
    NxsCharactersBlock& ReadCharacterSet(NxsToken& token, bool lookUp, const char* command,
                                         NxsString& name, bool& asDefault, NxsUnsignedSet& s);
    /// The characters block a character set is read against; raises an error when none has
    /// a matrix yet.
    NxsCharactersBlock& RequireCharacters(NxsToken& token, const char* command);
};

} // namespace loxa::nexus

#endif
