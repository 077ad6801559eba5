#ifndef LOXA_NEXUS_NXSFORMATREADER_H
#define LOXA_NEXUS_NXSFORMATREADER_H

/**
 * @file
 * @brief Reads the subcommands of a FORMAT command through a block's table of them.
 */

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "nexus/nxsblock.h"
#include "nexus/nxsstring.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

/**
 * @brief Reads the subcommands of one FORMAT command, up to and including its ";".
 *
 * A block lists its subcommands in a table of Subcommand rows: the keyword, matched as a
 * whole word without regard to case, and what reads the subcommand into the block. That is
 * one of the generic kinds (Set(), Clear(), YesNo(), Symbol()) or a handler of the block that
 * uses the value readers. Errors are stored in the block's errormsg and thrown as
 * NxsException at the token's place; the messages name the subcommand as the table writes it.
 */
class NxsFormatReader {
public:
    template <class Block> struct Subcommand {
        const char* keyword;
        void (*read)(Block& block, NxsFormatReader& format);
    };

    /// What differs between the FORMAT commands of the block kinds.
    struct Rules {
        /// The start of the error for a missing "=" after a subcommand, completed by the token
        /// found and " instead"; nullptr for "Expecting '=' after keyword " + the subcommand +
        /// " but found ".
        const char* equalsError = nullptr;
        /// Whether a subcommand the table lacks is passed over, with its value when "=" follows;
        /// otherwise it is refused.
        bool passOverUnknown = true;
    };

    /// How the refusal of a punctuation symbol ends: MATCHCHAR's has a trailing blank.
    enum class PunctuationError { plain, trailingBlank };

    /// Reads the subcommands of @p block's FORMAT command from @p token, the keyword FORMAT
    /// having been read, through the rows of @p subcommands.
    template <class Block, std::size_t N>
    static void Read(Block& block, NxsToken& token, const Subcommand<Block> (&subcommands)[N],
                     Rules rules);

    /// @name Generic kinds: the flag or symbol is a member of the block
    /// @{
    /// The bare keyword sets the flag.
    template <auto flag> static void Set(auto& block, NxsFormatReader&) { block.*flag = true; }
    /// The bare keyword clears the flag.
    template <auto flag> static void Clear(auto& block, NxsFormatReader&) { block.*flag = false; }
    /// The keyword with an optional "=YES" or "=NO" (ReadYesNo()).
    template <auto flag> static void YesNo(auto& block, NxsFormatReader& format) {
        block.*flag = format.ReadYesNo();
    }
    /// LABELS with an optional "=YES", "=NO" or "=LEFT" (ReadLabels()).
    template <auto flag> static void Labels(auto& block, NxsFormatReader& format) {
        block.*flag = format.ReadLabels();
    }
    /// "=" and a symbol (ReadSymbol()).
    template <auto symbol, PunctuationError error = PunctuationError::plain>
    static void Symbol(auto& block, NxsFormatReader& format) {
        block.*symbol = format.ReadSymbol(error);
    }
    /// A member function of the block that reads the subcommand through the value readers.
    template <auto handle> static void Handler(auto& block, NxsFormatReader& format) {
        (block.*handle)(format);
    }
    /// @}

    /// @name Value readers for the subcommand being read
    /// @{
    NxsToken& Token() { return token; }
    /// Reads the next token, which must be "=".
    void DemandEquals();
    /// "=" and the value, which is the current token afterwards.
    const NxsString& ReadValue();
    /**
     * @brief An optional "=YES" or "=NO" (any case): true without one. Files written by other
     * programs often say INTERLEAVE=YES or LABELS=NO.
     */
    bool ReadYesNo();
    /**
     * @brief An optional "=YES", "=NO" or "=LEFT" (any case) after LABELS: whether the rows
     * begin with their labels; true without one. Several programs write LABELS=LEFT; labels at
     * the ends of the rows (LABELS=RIGHT) are refused.
     */
    bool ReadLabels();
    /// "=" and a value of one character; another is refused with @p errorStart + the value +
    /// @p errorEnd.
    char ReadCharacter(const NxsString& errorStart, const char* errorEnd);
    /// "=" and a symbol: a single character, neither punctuation other than + and - nor white
    /// space.
    char ReadSymbol(PunctuationError error = PunctuationError::plain);
    /// "=" and a value that must equal one of the words of @p choices (whole, any case); its
    /// value, or nullptr when the value is none of them.
    template <class T, std::size_t N>
    const T* ReadChoice(const std::pair<const char*, T> (&choices)[N]);
    /// "=" and the value @p word, the only one supported; anything else is refused with
    /// @p refusal.
    void DemandValue(const char* word, const char* refusal);
    /// Whether one of the subcommands @p keywords came earlier in this command.
    bool HasRead(std::initializer_list<const char*> keywords) const;
    [[noreturn]] void Refuse(const NxsString& msg);
    /// @}

    /// Whether a one-character token is NEXUS punctuation other than + and -, which no
    /// symbol may be.
    static bool IsForbiddenPunctuation(const NxsToken& token) {
        return token.IsPunctuationToken() && !token.IsPlusMinusToken();
    }

private:
    NxsFormatReader(NxsBlock& block, NxsToken& token, Rules rules)
        : block(block), token(token), rules(rules) {}

    /// Reads the next subcommand's keyword (unless a value reader has already); false at ";".
    bool NextSubcommand();
    /// A keyword the table lacks: passed over or refused by the rules.
    void Unknown();
    /// Reads the next token; the end-of-file error at end of input.
    void NextToken();
    /// Reads "=" and the value after a keyword whose value may be left out; false, with the
    /// next subcommand's keyword read, when no "=" follows.
    bool ReadOptionalValue();

    NxsBlock& block;
    NxsToken& token;
    Rules rules;
    /// The keyword of the subcommand being read.
    const char* keyword = nullptr;
    /// The keywords of the subcommands read so far.
    std::vector<const char*> read;
    /// The current token is the next subcommand's keyword already.
    bool haveKeyword = false;
};

template <class Block, std::size_t N>
void NxsFormatReader::Read(Block& block, NxsToken& token, const Subcommand<Block> (&subcommands)[N],
                           Rules rules) {
    NxsFormatReader format(block, token, rules);
    while (format.NextSubcommand()) {
        const Subcommand<Block>* s =
            std::find_if(std::begin(subcommands), std::end(subcommands),
                         [&](const Subcommand<Block>& c) { return token.Equals(c.keyword); });
        if (s == std::end(subcommands)) {
            format.Unknown();
            continue;
        }
        format.keyword = s->keyword;
        s->read(block, format);
        format.read.push_back(s->keyword);
    }
}

template <class T, std::size_t N>
const T* NxsFormatReader::ReadChoice(const std::pair<const char*, T> (&choices)[N]) {
    ReadValue();
    for (const auto& [word, value] : choices)
        if (token.Equals(word)) return &value;
    return nullptr;
}

} // namespace loxa::nexus

#endif
