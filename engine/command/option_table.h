#ifndef LOXA_ENGINE_COMMAND_OPTION_TABLE_H
#define LOXA_ENGINE_COMMAND_OPTION_TABLE_H

/**
 * @file
 * @brief The options of a command described once, as a table: how each is read into the
 * command's typed options and what help says about it.
 *
 * A command defines a struct of its options with their defaults and an OptionTable of
 * entries made by the factories below (keyword from a list, whole number, real number in a
 * range, yes/no, file name, plain text). ReadAll() reads the options up to the command's ";"
 * into the struct; each option may come in any order and be repeated, the last value
 * winning. Info() gives what help shows: the name, the kind of value, the keywords allowed,
 * the default and a one-line description.
 */

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/option_reader.h"
#include "engine/command/suggestions.h"
#include "nexus/nxsexception.h"
#include "nexus/nxsstring.h"
#include "nexus/nxstoken.h"

namespace loxa::engine {

/// The kinds of value an option takes.
enum class OptionKind { keyword, wholeNumber, realNumber, yesNo, fileName, text };

/// What help shows of an option.
struct OptionInfo {
    /// The stored keyword; its capitals are the shortest form accepted.
    const char* name;
    OptionKind kind;
    /// The keywords a keyword option accepts, or the bounds of a real number.
    std::vector<std::string> values;
    /// The value the option has when it is not given, as help shows it.
    const char* defaultValue;
    const char* description;
};

/**
 * @brief The options of one command, read into its options struct @p Options.
 */
template <class Options> class OptionTable {
public:
    /// Recognises its option at the token and then reads it into the options (true), or
    /// leaves the token alone (false).
    using Parse = std::function<bool(nexus::NxsToken&, Options&)>;
    struct Entry {
        OptionInfo info;
        Parse parse;
        /// What the command knows the option by, when it needs to (a parameter's bit).
        unsigned id = 0;
    };

    OptionTable(std::initializer_list<std::vector<Entry>> groups) {
        for (const std::vector<Entry>& g : groups)
            entries.insert(entries.end(), g.begin(), g.end());
    }

    /// Reads the option at the token, offering it to the entries in table order; the entry
    /// that read it, or null when none recognises the token.
    const Entry* Read(nexus::NxsToken& token, Options& options) const {
        for (const Entry& e : entries)
            if (e.parse(token, options)) return &e;
        return nullptr;
    }

    /**
     * @brief Reads the token after the command's keyword and the options after it, up to
     * the ";" that ends the command; a token that names no option raises the unknown-option
     * error of @p commandName.
     */
    void ReadAll(nexus::NxsToken& token, Options& options, const char* commandName) const {
        token.GetNextToken();
        while (NextOption(token))
            if (!Read(token, options)) ThrowOnUnknownOption(token, commandName, Names());
    }

    std::vector<OptionInfo> Info() const {
        std::vector<OptionInfo> info;
        for (const Entry& e : entries) info.push_back(e.info);
        return info;
    }

    /// The names of the options, in table order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& e : entries) names.emplace_back(e.info.name);
        return names;
    }

private:
    std::vector<Entry> entries;
};

/**
 * @brief A keyword option `name=word`: the first of @p keywords (in their order) that the
 * word abbreviates, by the rule that its capitals must be given, is stored with @p store.
 *
 * @p expecting names the allowed values in the error of a missing value; any other word
 * raises the unknown-keyword error naming @p valueName, or the error @p unknownValue makes of
 * the word when it is given. @p check, when given, is called with the value stored, at the
 * token after it.
 */
template <class Options, class T>
std::vector<typename OptionTable<Options>::Entry>
KeywordOption(const char* name, std::vector<std::pair<const char*, T>> keywords,
              const char* expecting, const char* valueName, std::function<void(Options&, T)> store,
              const char* defaultValue, const char* description,
              std::function<nexus::NxsString(const nexus::NxsString&)> unknownValue = {},
              std::function<void(nexus::NxsToken&, T)> check = {}) {
    std::vector<std::string> words;
    for (const auto& [keyword, value] : keywords) words.emplace_back(keyword);
    auto parse = [=](nexus::NxsToken& token, Options& options) {
        nexus::NxsString word;
        if (!IsOption_andIfTrue_GetNextToken(token, name, word, expecting)) return false;
        for (const auto& [keyword, value] : keywords) {
            if (!word.IsCapAbbreviation(keyword)) continue;
            store(options, value);
            if (check) check(token, value);
            return true;
        }
        if (unknownValue)
            throw nexus::NxsException(unknownValue(word) +
                                          SuggestionSentence(word, words, "The values allowed are"),
                                      token);
        ThrowOnUnknownOptionValue(token, valueName, word, words);
    };
    return {{{name, OptionKind::keyword, words, defaultValue, description}, parse}};
}

/// @p entries with the id @p id, for a command that needs to know which option it read.
template <class Entries> Entries WithId(Entries entries, unsigned id) {
    for (auto& e : entries) e.id = id;
    return entries;
}

/// A whole-number option `name=n` (0 up to the largest unsigned value), stored with
/// @p store; @p expecting names the values in its errors.
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
WholeNumberOption(const char* name, const char* expecting,
                  std::function<void(Options&, unsigned)> store, const char* defaultValue,
                  const char* description) {
    auto parse = [=](nexus::NxsToken& token, Options& options) {
        unsigned value = 0;
        if (!IsOption_Unsigned_andIfTrue_GetNextToken(token, name, value, expecting)) return false;
        store(options, value);
        return true;
    };
    return {{{name, OptionKind::wholeNumber, {}, defaultValue, description}, parse}};
}

/**
 * @brief A real-number option `name=x` that must lie in @p min .. @p max, stored with
 * @p store; signs and exponents stay in the value's token.
 *
 * A value that is no number raises the error @p notANumber makes of it; a number outside
 * the range, or not finite, the error @p outOfRange makes of the number and its text.
 */
template <class Options>
std::vector<typename OptionTable<Options>::Entry> RealNumberOption(
    const char* name, const char* expecting, double min, double max,
    std::function<void(Options&, double)> store,
    std::function<nexus::NxsString(const nexus::NxsString& text)> notANumber,
    std::function<nexus::NxsString(double value, const nexus::NxsString& text)> outOfRange,
    const char* defaultValue, const char* description) {
    auto parse = [=](nexus::NxsToken& token, Options& options) {
        nexus::NxsString text;
        if (!IsOption_andIfTrue_GetNextToken(token, name, text, expecting,
                                             nexus::NxsToken::plusMinusNoPunctuation))
            return false;
        double value = 0;
        if (!ReadRealNumber(text, value)) throw nexus::NxsException(notANumber(text), token);
        // Written so that NaN fails it too.
        if (!(value >= min && value <= max))
            throw nexus::NxsException(outOfRange(value, text), token);
        store(options, value);
        return true;
    };
    const auto text = [](double x) {
        std::ostringstream os;
        os << x;
        return os.str();
    };
    return {
        {{name, OptionKind::realNumber, {text(min), text(max)}, defaultValue, description}, parse}};
}

/**
 * @brief A yes/no option `name[=yes|no]` (the bare name means yes), stored with @p store.
 * @p check, when given, is called after storing, at the token after the option.
 */
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
YesNoOption(const char* name, std::function<void(Options&, bool)> store, const char* defaultValue,
            const char* description,
            std::function<void(nexus::NxsToken&, const Options&)> check = {}) {
    auto parse = [=](nexus::NxsToken& token, Options& options) {
        bool value = false;
        if (!IsOption_YesNo_andIfTrue_GetNextToken(token, name, value)) return false;
        store(options, value);
        if (check) check(token, options);
        return true;
    };
    return {{{name, OptionKind::yesNo, {"yes", "no"}, defaultValue, description}, parse}};
}

/// A value option `name=text` whose value is an ordinary token, stored with @p store.
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
TextOption(const char* name, const char* expecting,
           std::function<void(Options&, const nexus::NxsString&)> store, const char* defaultValue,
           const char* description) {
    auto parse = [=](nexus::NxsToken& token, Options& options) {
        nexus::NxsString value;
        if (!IsOption_andIfTrue_GetNextToken(token, name, value, expecting)) return false;
        store(options, value);
        return true;
    };
    return {{{name, OptionKind::text, {}, defaultValue, description}, parse}};
}

/**
 * @brief An option `name=file` whose value is read as a file name: a path stays one token and
 * underscores stay underscores. Stored with @p store.
 */
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
FileNameOption(const char* name, const char* expecting,
               std::function<void(Options&, const nexus::NxsString&)> store,
               const char* defaultValue, const char* description) {
    auto parse = [=](nexus::NxsToken& token, Options& options) {
        nexus::NxsString value;
        if (!IsOption_andIfTrue_GetNextToken(token, name, value, expecting,
                                             nexus::NxsToken::fileNameToken))
            return false;
        store(options, value);
        return true;
    };
    return {{{name, OptionKind::fileName, {}, defaultValue, description}, parse}};
}

/// The option `FIle=name` of the commands that write a file (FileNameOption()).
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
FileOption(std::function<void(Options&, const nexus::NxsString&)> store, const char* defaultValue,
           const char* description) {
    return FileNameOption<Options>("FIle", "a file name", store, defaultValue, description);
}

} // namespace loxa::engine

#endif
