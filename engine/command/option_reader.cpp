/*
 * Reads the options of a command from a token stream and raises NxsException with a readable
 * message when the input does not fit. A command's loop asks NextOption() whether more follows,
 * then offers the current token to the IsOption functions one after another. One that does not
 * recognise the name returns false and leaves the token alone, so the next can try; one that does
 * consumes the option and leaves the token on whatever follows it. ThrowOnUnknownOption() is the
 * end of such a chain, when no name matched.
 */
#include "engine/command/option_reader.h"

#include <climits>
#include <cstdlib>

#include "engine/command/suggestions.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// Raises "Unexpected end of file encountered" when the input ended before this token.
void demandNotEOF(const NxsToken& token) {
    // The last token of a file can be complete although the end has been reached, so only an empty
    // token there counts as missing input.
    if (token.AtEOF() && token.GetTokenLength() == 0)
        throw NxsException("Unexpected end of file encountered", token);
}

NxsString lowerCase(const char* name) {
    NxsString lower(name);
    lower.ToLower();
    return lower;
}

/**
 * @brief Reads "=" and the value of option @p name, whose name is the current token; leaves
 * the token on the value. @p valueFlags are the token flags the value is read with.
 */
void readOptionValue(NxsToken& token, const char* name, const char* expecting, int valueFlags) {
    token.GetNextToken();
    if (!token.Equals("="))
        throw NxsException(NxsString("Error: Expecting '=' at this position, but found ") +
                               token.GetToken() + " instead",
                           token);

    // The flags govern how the next token is split, so they must be set after "=" has been read
    // and right before the value is.
    if (valueFlags) token.SetLabileFlagBit(valueFlags);
    token.GetNextToken();
    demandNotEOF(token);
    if (token.Equals(";"))
        throw NxsException(NxsString("Error: Expecting ") + expecting +
                               " as allowed values for the (" + lowerCase(name) +
                               ") option, but found ';' (end of command) instead.",
                           token);
}

} // namespace

// Returns false for text that is no integer, for negative numbers and for numbers above UINT_MAX;
// value is then left unchanged, so a default stored there survives.
bool ReadWholeNumber(const NxsString& text, unsigned& value) {
    try {
        const long number = text.ConvertToLong();
        if (number < 0 || static_cast<unsigned long>(number) > UINT_MAX) return false;
        value = static_cast<unsigned>(number);
        return true;
    } catch (const NxsString::NxsX_NotAnInt&) {
        return false;
    }
}

// Looks at the current token without advancing, so the command must already have read the token
// after its name.
bool NextOption(NxsToken& token) {
    demandNotEOF(token);
    return !token.Equals(";");
}

bool IsOption_andIfTrue_GetNextToken(NxsToken& token, const char* name, NxsString& value,
                                     const char* expecting, int valueFlags) {
    if (!token.Abbreviation(name)) return false;
    // This must be tested before readOptionValue() moves the token off the name. An option whose
    // typed name matches FIle gets its value read as a file name, in addition to the flags passed
    // in.
    const bool isFile = token.Abbreviation("FIle");
    readOptionValue(token, name, expecting, (isFile ? NxsToken::fileNameToken : 0) | valueFlags);
    value = token.GetToken();
    token.GetNextToken();
    return true;
}

bool IsOption_Unsigned_andIfTrue_GetNextToken(NxsToken& token, const char* name, unsigned& value,
                                              const char* expecting) {
    if (!token.Abbreviation(name)) return false;
    readOptionValue(token, name, expecting, NxsToken::plusMinusNoPunctuation);
    const NxsString text = token.GetToken();
    // The token still stands on the value here, so the exception carries the position of the bad
    // number, not of what follows.
    if (!ReadWholeNumber(text, value))
        throw NxsException(NxsString("Error: Expecting ") + expecting + " as the value of the (" +
                               lowerCase(name) + ") option, but found \"" + text + "\" instead.",
                           token);
    token.GetNextToken();
    return true;
}

// The whole text must be consumed: "1.5" is accepted, "1.5x" and empty text are not. Unlike
// ReadWholeNumber(), this writes value even when it returns false, giving 1.5 for "1.5x" and 0 for
// empty text.
bool ReadRealNumber(const NxsString& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && end == begin + text.size();
}

bool IsOption_YesNo_andIfTrue_GetNextToken(NxsToken& token, const char* name, bool& value) {
    if (!token.Abbreviation(name)) return false;
    token.GetNextToken();
    // The name alone means yes. The token read in search of "=" is then already the next option or
    // the ";", so advancing again would skip it.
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
        throw NxsException(
            NxsString("Error: Expecting 'yes' or 'no' as allowed values for the \"") +
                lowerCase(name) + "\" option, but found \"" + answer + "\" instead.",
            token);
    }
    token.GetNextToken();
    return true;
}

// Rebuilds "name=value" for a message. The token ends on the value, or, without "=", on the token
// after the name.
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

void ThrowOnUnknownOption(NxsToken& token, const char* commandName,
                          const std::vector<std::string>& options) {
    // The name is copied before ReadOptionAsWritten() moves the token, because suggestions are
    // sought for the name alone: for "foo=3" the message quotes "foo=3" but the comparison uses
    // "foo".
    const NxsString name = token.GetToken();
    NxsString msg("Error: Unknown or ambiguous option \"");
    msg += ReadOptionAsWritten(token);
    msg += "\" has been encountered while processing the \"";
    msg += commandName;
    msg += "\" command.\nIt could be that you have forgotten a \";\" to separate two successive "
           "commands.";
    if (!options.empty())
        msg += "\n" + SuggestionSentence(name, options, "The options of this command are");
    throw NxsException(msg, token);
}

// The value is passed in because the option reader has already moved the token past it. With an
// empty list of values the message ends without suggestions.
void ThrowOnUnknownOptionValue(NxsToken& token, const char* optionName, const NxsString& value,
                               const std::vector<std::string>& values) {
    NxsString msg = NxsString("Error: Unknown or ambiguous keyword \"") + value +
                    "\" has been encountered in the \"" + optionName + "=" + value + "\" option. ";
    if (!values.empty()) msg += SuggestionSentence(value, values, "The values allowed are");
    throw NxsException(msg, token);
}

void ThrowWhenExpectingSemicolon(NxsToken& token, const char* commandName) {
    throw NxsException(NxsString("Error: Expecting the end of the \"") + commandName +
                           "\" command, but found \"" + token.GetToken() +
                           "\" instead.\nRemember that in a nexus block all commands have to be "
                           "terminated with a ';'.",
                       token);
}

// Advances before it looks, so call it while the token is on the last word of the command. After a
// NextOption() loop the token is already the ";", and this would read beyond it.
void DemandCommandEnd(NxsToken& token, const char* commandName) {
    token.GetNextToken();
    if (!token.Equals(";")) ThrowWhenExpectingSemicolon(token, commandName);
}

} // namespace loxa::engine
