#ifndef LOXA_ENGINE_COMMAND_OPTIONS_H
#define LOXA_ENGINE_COMMAND_OPTIONS_H

/**
 * @file
 * @brief The option parsers shared by every command handler, and their error messages.
 *
 * A handler reads the token after its keyword and, while NextOption() says there is one,
 * offers it to its parsers in a fixed order. A parser that recognises its option consumes
 * it with its value and leaves the token on the next option. Errors are thrown as
 * NxsException at the offending token.
 */

#include "nexus/nxsstring.h"
#include "nexus/nxstoken.h"

namespace loxa::engine {

/**
 * @brief True while the current token is an option rather than the ";" that ends the
 * command; raises "Unexpected end of file encountered" when the input ends first.
 */
bool NextOption(nexus::NxsToken& token);

/// A value option `name=value`; @p expecting names the allowed values in the error text.
bool IsOption_andIfTrue_GetNextToken(nexus::NxsToken& token, const char* name,
                                     nexus::NxsString& value, const char* expecting,
                                     int valueFlags = 0);

/// A yes/no option `name[=yes|no]`; the bare name means yes.
bool IsOption_YesNo_andIfTrue_GetNextToken(nexus::NxsToken& token, const char* name, bool& value);

/**
 * @brief The current token as the user wrote the option, for an error message: its name
 * and, when "=" follows, "=" and the value. Reads past them.
 */
nexus::NxsString ReadOptionAsWritten(nexus::NxsToken& token);

/**
 * @brief A value option `name=number` whose number must be a whole number from 0 to
 * 4294967295; a sign, a fraction or trailing text raise an error at the option.
 */
bool IsOption_Unsigned_andIfTrue_GetNextToken(nexus::NxsToken& token, const char* name,
                                              unsigned& value, const char* expecting);

/// Raises the unknown-option error for the current token of @p commandName.
[[noreturn]] void ThrowOnUnknownOption(nexus::NxsToken& token, const char* commandName);

/// Raises the unknown-keyword error for @p value given to @p optionName.
[[noreturn]] void ThrowOnUnknownOptionValue(nexus::NxsToken& token, const char* optionName,
                                            const nexus::NxsString& value);

/// Raises the error that the command should have ended with ";" here.
[[noreturn]] void ThrowWhenExpectingColon(nexus::NxsToken& token, const char* commandName);

/// Reads the next token and raises the expecting-end error unless it is ";".
void DemandCommandEnd(nexus::NxsToken& token, const char* commandName);

} // namespace loxa::engine

#endif
