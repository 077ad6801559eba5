/*
 * Turns taxon labels into text that sequence formats can hold. Each function works on its
 * arguments alone, so a caller can combine them, but quoting lengthens a label and replacing white
 * space can make two labels equal.
 */
#include "engine/output/output_labels.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "nexus/nxsstring.h"

namespace loxa::engine {

std::vector<std::string> UniqueLabels(const std::vector<std::string>& labels,
                                      std::size_t maxLength) {
    const auto cut = [maxLength](const std::string& s, std::size_t room) {
        return maxLength == 0 ? s : s.substr(0, room);
    };
    std::vector<std::string> out(labels.size());
    std::unordered_set<std::string> used;
    std::vector<std::size_t> pending;
    // Labels written unchanged are claimed first, so that a suffixed label never takes the
    // name of a later taxon whose label fitted.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool fits = maxLength == 0 || labels[i].size() <= maxLength;
        if (fits && used.insert(labels[i]).second)
            out[i] = labels[i];
        else
            pending.push_back(i);
    }
    // With maxLength 4 and the labels "Homo_a", "Homo_b", "Homo", the last is claimed first; the
    // others find "Homo" taken and become "Ho_1" and "Ho_2". Without a limit cut() ignores the
    // room, so a repeated "Homo" becomes "Homo_1".
    for (const std::size_t i : pending) {
        std::string candidate = cut(labels[i], maxLength);
        for (unsigned n = 1; !used.insert(candidate).second; ++n) {
            const std::string suffix = "_" + std::to_string(n);
            const std::size_t room = maxLength > suffix.size() ? maxLength - suffix.size() : 0;
            candidate = cut(labels[i], room) + suffix;
        }
        out[i] = std::move(candidate);
    }
    return out;
}

std::string NexusLabel(const std::string& label) {
    if (!nexus::NxsString(label).QuotesNeeded()) return label;
    std::string quoted = "'";
    for (const char c : label) {
        quoted += c;
        // A single quote would end the token, so it is doubled: it's becomes 'it''s'.
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

std::string WordLabel(std::string label) {
    std::replace_if(
        label.begin(), label.end(), [](unsigned char c) { return std::isspace(c) != 0; }, '_');
    return label;
}

} // namespace loxa::engine
