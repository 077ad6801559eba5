#include "engine/command/import_hint.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/output/output_labels.h"

namespace loxa::engine {

namespace {

/// The bytes of a file that are looked at.
constexpr std::size_t HEAD_BYTES = 4096;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char upper, char c) {
               return std::toupper(static_cast<unsigned char>(c)) == upper;
           });
}

bool IsCount(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

} // namespace

std::string ImportFormatOf(std::istream& in) {
    // The first line that holds more than blanks, without a byte order mark, from the first
    // few kilobytes only: the file may be large and hold no line breaks at all.
    std::string head(HEAD_BYTES, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(head);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        break;
    }
    if (line.empty() || StartsWithNoCase(line, "#NEXUS")) return {};
    if (line[0] == '>') return "fasta";
    if (StartsWithNoCase(line, "CLUSTAL")) return "clustal";
    // A PHYLIP file opens with the numbers of taxa and of positions.
    std::istringstream words(line);
    std::string taxa;
    std::string positions;
    words >> taxa >> positions;
    return IsCount(taxa) && IsCount(positions) ? "phylip" : std::string();
}

std::string ImportHint(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return {};
    std::ifstream in(name, std::ios::binary);
    const std::string format = ImportFormatOf(in);
    if (format.empty()) return {};
    const std::string label = format == "phylip"  ? "PHYLIP"
                              : format == "fasta" ? "FASTA"
                                                  : "Clustal";
    return "\"" + name + "\" looks like a " + label + " alignment: EXEcute reads NEXUS files; " +
           "read it with \"import fromfile=" + NexusLabel(name) + " format=" + format + "\".";
}

} // namespace loxa::engine
