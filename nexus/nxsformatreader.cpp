/*
 * Reads the subcommands of a FORMAT command token by token on behalf of a block. NextSubcommand()
 * steps to a keyword, and the Read methods then take its value after "=". Where a value may be
 * left out, finding that out costs one token of the next subcommand; haveKeyword records this, and
 * NextSubcommand() then uses that token instead of fetching another. Errors go through Refuse() to
 * the block.
 */
#include "nexus/nxsformatreader.h"

#include <string_view>

namespace loxa::nexus {

void NxsFormatReader::NextToken() {
    token.GetNextToken();
    block.DemandNotEOF(token);
}

bool NxsFormatReader::NextSubcommand() {
    // In LABELS INTERLEAVE, the search for "=" after LABELS has already read INTERLEAVE, and
    // fetching again would lose it.
    if (!haveKeyword) token.GetNextToken();
    haveKeyword = false;
    block.DemandNotEOF(token);
    return !token.Equals(";");
}

void NxsFormatReader::Unknown() {
    if (!rules.passOverUnknown)
        Refuse(NxsString("Token specified (") + token.GetToken() +
               ") is an invalid subcommand for the FORMAT command");
    NextToken();
    if (token.Equals("=")) {
        // A value in parentheses is read as one token, so its words are not taken for keywords.
        token.SetLabileFlagBit(NxsToken::parentheticalToken);
        token.GetNextToken();
    } else {
        haveKeyword = true;
    }
}

// Does not return: ReadYesNo() and ReadLabels() end with it and give no value afterwards.
void NxsFormatReader::Refuse(const NxsString& msg) {
    block.ThrowError(msg, token);
}

void NxsFormatReader::DemandEquals() {
    block.DemandEquals(token, rules.equalsError ? NxsString(rules.equalsError)
                                                : NxsString("Expecting '=' after keyword ") +
                                                      keyword + " but found ");
}

const NxsString& NxsFormatReader::ReadValue() {
    DemandEquals();
    NextToken();
    return token.GetTokenReference();
}

// On false the token is already the next keyword or the closing ";", so callers must not read it
// as a value.
bool NxsFormatReader::ReadOptionalValue() {
    NextToken();
    if (!token.Equals("=")) {
        haveKeyword = true;
        return false;
    }
    NextToken();
    return true;
}

bool NxsFormatReader::ReadYesNo() {
    // A keyword alone counts as YES, and testing for the value first keeps the next keyword from
    // being compared.
    if (!ReadOptionalValue() || token.Equals("YES")) return true;
    if (token.Equals("NO")) return false;
    Refuse(NxsString("Expecting YES or NO after ") + keyword + "= but found " + token.GetToken() +
           " instead");
}

bool NxsFormatReader::ReadLabels() {
    if (!ReadOptionalValue() || token.Equals("YES") || token.Equals("LEFT")) return true;
    if (token.Equals("NO")) return false;
    if (token.Equals("RIGHT"))
        Refuse(NxsString(keyword) +
               "=RIGHT (labels at the ends of the rows) is not supported: "
               "write each row's label at its start (" +
               keyword + "=LEFT)");
    Refuse(NxsString("Expecting YES, NO or LEFT after ") + keyword + "= but found " +
           token.GetToken() + " instead");
}

char NxsFormatReader::ReadCharacter(const NxsString& errorStart, const char* errorEnd) {
    ReadValue();
    if (token.GetTokenLength() != 1) Refuse(errorStart + token.GetToken() + errorEnd);
    return token.GetTokenReference()[0];
}

// The two error forms differ only by a blank at the end of the message.
char NxsFormatReader::ReadSymbol(PunctuationError error) {
    const char c = ReadCharacter(NxsString(keyword) + " symbol should be a single character, but ",
                                 " was specified");
    if (IsForbiddenPunctuation(token))
        Refuse(NxsString(keyword) + " symbol specified cannot be a punctuation token (" +
               token.GetToken() +
               (error == PunctuationError::trailingBlank ? " was specified) " : " was specified)"));
    if (token.IsWhitespaceToken())
        Refuse(NxsString(keyword) + " symbol specified cannot be a whitespace character (" +
               token.GetToken() + " was specified)");
    return c;
}

void NxsFormatReader::DemandValue(const char* word, const char* refusal) {
    ReadValue();
    if (!token.Equals(word)) Refuse(refusal);
}

// Compares the text, since equal keywords may sit at different addresses.
bool NxsFormatReader::HasRead(std::initializer_list<const char*> keywords) const {
    for (const char* earlier : read)
        for (const char* k : keywords)
            if (std::string_view(earlier) == k) return true;
    return false;
}

} // namespace loxa::nexus
