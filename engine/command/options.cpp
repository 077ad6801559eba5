/*
 * Turns the tokens of a command into option values, throwing NxsException when the text breaks the
 * expected form. A reader whose option name does not match returns false without moving the token,
 * so the same token can be offered to the next reader; one that matches returns true with the
 * token already past the option. The whole-number reader builds on the general name=value reader
 * and then checks the text it got. All progress is kept in the token passed in, so NextOption()
 * can be called repeatedly without advancing.
 */
#include "engine/command/options.h"

#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// Raises "Unexpected end of file encountered" when the input ended before this token.
void demandNotEOF(const NxsToken& token) {
    // Both tests are needed: the last token of the input can still hold text when the end of file
    // has been reached, and it must be processed.
    if (token.AtEOF() && token.GetTokenLength() == 0)
        throw NxsException("Unexpected end of file encountered", token);
}

} // namespace

bool NextOption(NxsToken& token) {
    demandNotEOF(token);
    return !token.Equals(";");
}

bool IsOption_andIfTrue_GetNextToken(NxsToken& token, const char* name, NxsString& value,
                                     const char* expecting, int valueFlags) {
    if (!token.Abbreviation(name)) return false;
    // Must be worked out before the next read, while the token still holds the option name.
    const bool isFile = token.Abbreviation("FIle");

    token.GetNextToken();
    if (!token.Equals("="))
        throw NxsException(NxsString("Error: Expecting '=' at this position, but found ") +
                               token.GetToken() + " instead",
                           token);

    // The flags affect only the next token read, so they are set after "=" has been consumed and
    // just before the value is read.
    if (isFile) token.SetLabileFlagBit(NxsToken::fileNameToken);
    if (valueFlags) token.SetLabileFlagBit(valueFlags);
    token.GetNextToken();
    demandNotEOF(token);
    // With "name=;" the value is missing; without this test ";" would be stored as the value and
    // the command would run on into the next one.
    if (token.Equals(";")) {
        NxsString lower(name);
        lower.ToLower();
        throw NxsException(NxsString("Error: Expecting ") + expecting +
                               " as allowed values for the (" + lower +
                               ") option, but found ';' (end of command) instead.",
                           token);
    }
    // The value is copied before the token moves on, which leaves the caller on the next option or
    // on ";".
    value = token.GetToken();
    token.GetNextToken();
    return true;
}

bool IsOption_YesNo_andIfTrue_GetNextToken(NxsToken& token, const char* name, bool& value) {
    if (!token.Abbreviation(name)) return false;
    token.GetNextToken();
    // For a bare name the token already stands on whatever follows the option, so it must not be
    // advanced again.
    if (!token.Equals("=")) {
        value = true;
        return true;
    }
    token.GetNextToken();
    const NxsString answer = token.GetToken();
    if (answer.Abbreviates("Yes")) {
        value = true;
    } else if (answer.Abbreviates("No")) {
        value = false;
    } else {
        NxsString lower(name);
        lower.ToLower();
        throw NxsException(
            NxsString("Error: Expecting 'yes' or 'no' as allowed values for the \"") + lower +
                "\" option, but found \"" + answer + "\" instead.",
            token);
    }
    token.GetNextToken();
    return true;
}

NxsString ReadOptionAsWritten(NxsToken& token) {
    NxsString written = token.GetToken();
    token.GetNextToken();
    if (token.Equals("=")) {
        written += "=";
        token.GetNextToken();
        written += token.GetToken();
    }
    return written;
}

bool IsOption_Unsigned_andIfTrue_GetNextToken(NxsToken& token, const char* name, unsigned& value,
                                              const char* expecting) {
    NxsString text;
    // Signs stay with the number, so that "-2" is refused as a whole, not read as "-".
    if (!IsOption_andIfTrue_GetNextToken(token, name, text, expecting,
                                         NxsToken::plusMinusNoPunctuation))
        return false;
    // Ten digits are enough for 4294967295 and keep std::stoull from overflowing. "4294967296"
    // passes this test but fails the range test below; "-2", "1.5" and an empty text fail here.
    bool digitsOnly = !text.empty() && text.size() <= 10;
    for (const char c : text) digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (digitsOnly && std::stoull(text) <= 4294967295ull) {
        value = static_cast<unsigned>(std::stoull(text));
        return true;
    }
    NxsString lower(name);
    lower.ToLower();
    throw NxsException(NxsString("Error: The value \"") + text + "\" of the (" + lower +
                           ") option is not a whole number from 0 to 4294967295.",
                       token);
}

void ThrowOnUnknownOption(NxsToken& token, const char* commandName) {
    NxsString msg("Error: Unknown or ambiguous option \"");
    // Moves the token past the option, so the exception carries the position reached after
    // reading, for example, "foo=3" in full.
    msg += ReadOptionAsWritten(token);
    msg += "\" has been encountered while processing the \"";
    msg += commandName;
    msg += "\" command.\nIt could be that you have forgotten a \";\" to separate two successive "
           "commands.";
    throw NxsException(msg, token);
}

// The word comes as an argument because a value reader has already moved the token past it.
void ThrowOnUnknownOptionValue(NxsToken& token, const char* optionName, const NxsString& value) {
    throw NxsException(NxsString("Error: Unknown or ambiguous keyword \"") + value +
                           "\" has been encountered in the \"" + optionName + "=" + value +
                           "\" option. ",
                       token);
}

void ThrowWhenExpectingColon(NxsToken& token, const char* commandName) {
    throw NxsException(NxsString("Error: Expecting the end of the \"") + commandName +
                           "\" command, but found \"" + token.GetToken() +
                           "\" instead.\nRemember that in a nexus block all commands have to be "
                           "terminated with a ';'.",
                       token);
}

// Call this while the token is still on the last word of the command, since it advances before it
// looks.
void DemandCommandEnd(NxsToken& token, const char* commandName) {
    token.GetNextToken();
    if (!token.Equals(";")) ThrowWhenExpectingColon(token, commandName);
}

} // namespace loxa::engine
