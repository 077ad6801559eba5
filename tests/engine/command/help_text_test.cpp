/*
 * Checks the texts that describe the commands against the command table itself.
 * `CSpect::Commands()` drives all the tests: help must show purpose, options, keyword values and
 * defaults within 80 columns, and the user guide must have a section for each command that names
 * its options. A command added to the table is thus checked without a change here.
 */
#include "engine/command/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/command/cspect.h"

namespace loxa::engine {
namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(HelpText, EveryOptionWithItsValuesAndDefault) {
    for (const CommandDescription& c : CSpect::Commands()) {
        const std::string help = CommandHelpText(c);
        EXPECT_EQ(help.rfind(std::string(c.keyword) + ": " + c.purpose + "\n", 0), 0u) << help;
        if (!c.options) continue;
        for (const OptionInfo& o : c.options()) {
            const std::size_t at = help.find(std::string("  ") + o.name);
            ASSERT_NE(at, std::string::npos) << c.keyword << " " << o.name;
            if (o.kind == OptionKind::keyword) {
                std::string values;
                for (const std::string& v : o.values) values += (values.empty() ? "" : "|") + v;
                // The match began at the two-blank indent, so the name starts at `at + 2`. An
                // option `x` with the values `a` and `b` must stand there as `x=a|b`.
                EXPECT_EQ(help.compare(at + 2, std::string(o.name).size() + 1 + values.size(),
                                       std::string(o.name) + "=" + values),
                          0)
                    << help;
            }
            // A null or empty default is not looked for in the help.
            if (o.defaultValue && *o.defaultValue) {
                // The default follows the description, which may wrap.
                std::string flat = help.substr(at);
                // Line breaks become blanks and runs of blanks shrink to one, so a default wrapped
                // after `(default:` still reads as `(default: 5)`.
                std::replace(flat.begin(), flat.end(), '\n', ' ');
                flat.erase(std::unique(flat.begin(), flat.end(),
                                       [](char a, char b) { return a == ' ' && b == ' '; }),
                           flat.end());
                EXPECT_NE(flat.find(std::string("(default: ") + o.defaultValue + ")"),
                          std::string::npos)
                    << c.keyword << " " << o.name;
            }
        }
    }
}

TEST(HelpText, LinesFitATerminal) {
    std::string all = CommandListText(CSpect::Commands());
    for (const CommandDescription& c : CSpect::Commands()) all += CommandHelpText(c);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        // An option's form may be longer than its column; it then stands on a line of its own.
        if (line.size() > 80 && line.find(' ', 2) == std::string::npos) continue;
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(UserGuide, EveryCommandHasItsSectionNamingItsOptions) {
    std::ifstream in(std::string(LOXA_SOURCE_DIR) + "/docs/user-guide.md");
    ASSERT_TRUE(in) << "docs/user-guide.md";
    // The text of each "### NAME" section, up to the next heading.
    std::map<std::string, std::string> sections;
    // Points at the section being filled and is null outside one. Inserting into a `std::map` does
    // not move its elements, so the pointer stays valid as sections are added.
    std::string* section = nullptr;
    for (std::string line; std::getline(in, line);) {
        // This test must come before the one for `#`, which a `### ` heading would match too.
        if (line.rfind("### ", 0) == 0)
            section = &sections[Upper(line.substr(4))];
        else if (line.rfind("#", 0) == 0)
            section = nullptr;
        else if (section)
            *section += line + "\n";
    }
    for (const CommandDescription& c : CSpect::Commands()) {
        const auto s = sections.find(Upper(c.keyword));
        // Going on after the failure reports all missing sections in one run and keeps the end
        // iterator from being read below.
        if (s == sections.end()) {
            ADD_FAILURE() << "no section \"### " << c.keyword << "\"";
            continue;
        }
        if (!c.options) continue;
        for (const OptionInfo& o : c.options())
            EXPECT_NE(s->second.find(std::string("`") + o.name), std::string::npos)
                << "the section " << c.keyword << " does not name its option " << o.name;
    }
}

} // namespace
} // namespace loxa::engine
