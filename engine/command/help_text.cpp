/*
 * Builds help from command descriptions and looks for the user guide on disk. CommandListText()
 * and CommandHelpText() put a name and its explanation through hanging(), which does the wrapping
 * and alignment, so both listings share one column and one width. For a single command, the option
 * rows come from calling the description's function pointer, and optionForm() turns each row into
 * the syntax shown at the left. UserGuidePath() stands apart and tries its candidates in a fixed
 * order.
 */
#include "engine/command/help_text.h"

#include <filesystem>
#include <system_error>

namespace loxa::engine {

namespace {

/// Help lines are wrapped at this width.
constexpr std::size_t HELP_WIDTH = 80;
/// The column at which purposes and option descriptions begin.
constexpr std::size_t LIST_COLUMN = 30;

/// @p text wrapped into lines that begin at column @p indent, the first after @p head (padded
/// to the column, or alone on its line when longer).
std::string hanging(const std::string& head, const std::string& text, std::size_t indent) {
    std::string out = head;
    // At least one blank must separate head and text. With indent 30, a head of 29 characters gets
    // one blank, while one of 30 stands alone on its line.
    if (out.size() + 1 > indent)
        out += "\n" + std::string(indent, ' ');
    else
        out += std::string(indent - out.size(), ' ');
    std::size_t column = indent;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(pos, end - pos);
        // Stepping past the blank also ends the loop after the last word, where pos becomes size +
        // 1.
        pos = end + 1;
        // The 1 is the blank before the word: at column 70 a word of 9 characters ends exactly at
        // 80 and stays, one of 10 moves down. A word too long for any line is never split, and
        // testing first keeps it from leaving an empty line above itself.
        if (!first && column + 1 + word.size() > HELP_WIDTH) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out + "\n";
}

/// How an option is written: its name and the form of its value.
std::string optionForm(const OptionInfo& o) {
    std::string form = o.name;
    std::string values;
    for (std::size_t i = 0; i < o.values.size(); ++i) values += (i ? "|" : "") + o.values[i];
    switch (o.kind) {
    case OptionKind::keyword:
        return form + "=" + values;
    case OptionKind::wholeNumber:
        return form + "=N";
    case OptionKind::realNumber:
        // For a real number, values holds the lower and upper bound, not a list of choices; at()
        // throws if either is absent.
        return form + "=" + o.values.at(0) + ".." + o.values.at(1);
    case OptionKind::yesNo:
        return form + "[=yes|no]";
    case OptionKind::fileName:
        return form + "=FILE";
    case OptionKind::text:
        return form + "=TEXT";
    }
    return form;
}

} // namespace

std::string CommandListText(const std::vector<CommandDescription>& commands) {
    std::string out;
    for (const CommandDescription& c : commands)
        out += hanging("  " + std::string(c.keyword), c.purpose, LIST_COLUMN);
    return out;
}

std::string CommandHelpText(const CommandDescription& command) {
    const std::vector<OptionInfo> options =
        command.options ? command.options() : std::vector<OptionInfo>();
    std::string out =
        std::string(command.keyword) + ": " + command.purpose + "\n\n  " + command.keyword;
    // A description's own argument text takes precedence, so the generic option placeholder
    // appears only without it.
    if (command.arguments)
        out += std::string(" ") + command.arguments;
    else if (!options.empty())
        out += " [OPTION ...]";
    out += ";\n";
    if (!options.empty()) {
        out += "\nOptions (in any order; a name may be shortened to its capital letters):\n";
        for (const OptionInfo& o : options) {
            std::string text = o.description;
            // Both a null and an empty default leave the description without a default note.
            if (o.defaultValue && *o.defaultValue)
                text += std::string(" (default: ") + o.defaultValue + ")";
            out += hanging("  " + optionForm(o), text, LIST_COLUMN);
        }
    }
    return out + "\nThe user guide describes it in the section \"" + command.keyword + "\".\n";
}

std::string UserGuidePath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up lead from the program to its installation prefix: /usr/local/bin/loxa gives
        // /usr/local.
        const fs::path installed = program.parent_path().parent_path() / LOXA_GUIDE_INSTALLED;
        if (fs::is_regular_file(installed, ec)) return installed.lexically_normal().string();
    }
    if (fs::is_regular_file(LOXA_GUIDE_SOURCE, ec)) return LOXA_GUIDE_SOURCE;
    // This last result is a phrase for the reader, not a path that can be opened.
    return std::string("docs/user-guide.md in the LOXA distribution");
}

} // namespace loxa::engine
