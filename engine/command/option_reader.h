#ifndef LOXA_ENGINE_COMMAND_OPTION_READER_H
#define LOXA_ENGINE_COMMAND_OPTION_READER_H

/**
 * @file
 * @brief The readers of options and their values that every command shares, and their
 * error messages.
 *
 * A reader that recognises its option at the current token consumes it with its value and
 * leaves the token on the next option. Errors are thrown as NxsException at the offending
 * token. Commands describe their options in tables (option_table.h) built on these readers.
 */

#include <string>
#include <vector>

#include "nexus/nxsstring.h"
#include "nexus/nxstoken.h"

namespace loxa::engine {

/**
 * @brief True while the current token is an option rather than the ";" that ends the
 * command; raises "Unexpected end of file encountered" when the input ends first.
 */
bool NextOption(nexus::NxsToken& token);

/**
 * @brief A value option `name=value`; @p expecting names the allowed values in the error
 * text. @p valueFlags are token flags for reading the value (plusMinusNoPunctuation keeps a
 * signed number one token).
 */
bool IsOption_andIfTrue_GetNextToken(nexus::NxsToken& token, const char* name,
                                     nexus::NxsString& value, const char* expecting,
                                     int valueFlags = 0);

/**
 * @brief A value option `name=n` whose value must be a whole number from 0 to the largest
 * unsigned value.
 *
 * The value is read with signs kept in the token, so that "-3" is refused as a whole
 * instead of wrapping round to a huge count. Any other value raises "Error: Expecting " +
 * @p expecting + " as the value of the (" + name in lower case + ") option, but found \"" +
 * value + "\" instead." at the value.
 */
bool IsOption_Unsigned_andIfTrue_GetNextToken(nexus::NxsToken& token, const char* name,
                                              unsigned& value, const char* expecting);

/**
 * @brief Reads the whole of @p text as a whole number from 0 to the largest unsigned value;
 * false when it is none (a sign, a fraction or a number too large).
 */
bool ReadWholeNumber(const nexus::NxsString& text, unsigned& value);

/**
 * @brief Reads the whole of @p text as a real number; false when it is none.
 *
 * Unlike NxsString::ConvertToDouble, "nan", "inf" and numbers beyond the range of a double
 * give the non-finite values they stand for, so that a range test can refuse them and its
 * message can say what was given.
 */
bool ReadRealNumber(const nexus::NxsString& text, double& value);

/// A yes/no option `name[=yes|no]`; the bare name means yes.
bool IsOption_YesNo_andIfTrue_GetNextToken(nexus::NxsToken& token, const char* name, bool& value);

/**
 * @brief The current token as the user wrote the option, for an error message: its name
 * and, when "=" follows, "=" and the value. Reads past them.
 */
nexus::NxsString ReadOptionAsWritten(nexus::NxsToken& token);

/**
 * @brief Raises the unknown-option error for the current token of @p commandName; when
 * @p options (the command's option names) are given, the message goes on with those the
 * token could stand for, or with all of them.
 */
[[noreturn]] void ThrowOnUnknownOption(nexus::NxsToken& token, const char* commandName,
                                       const std::vector<std::string>& options = {});

/// Raises the unknown-keyword error for @p value given to @p optionName; with the keywords
/// allowed, @p values, the message names them.
[[noreturn]] void ThrowOnUnknownOptionValue(nexus::NxsToken& token, const char* optionName,
                                            const nexus::NxsString& value,
                                            const std::vector<std::string>& values = {});

/// Raises the error that the command should have ended with ";" here.
[[noreturn]] void ThrowWhenExpectingSemicolon(nexus::NxsToken& token, const char* commandName);

/// Reads the next token and raises the expecting-end error unless it is ";".
void DemandCommandEnd(nexus::NxsToken& token, const char* commandName);

} // namespace loxa::engine

#endif
