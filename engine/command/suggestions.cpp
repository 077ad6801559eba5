#include "engine/command/suggestions.h"

#include <algorithm>
#include <cctype>

namespace loxa::engine {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// The number of letters inserted, deleted, replaced or swapped with their neighbour that
/// turn @p a into @p b.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<std::string> Candidates(std::string_view word,
                                    const std::vector<std::string>& keywords) {
    const std::string w = lower(word);
    std::vector<std::string> found;
    if (w.empty()) return found;
    for (const std::string& k : keywords)
        if (lower(k).compare(0, w.size(), w) == 0) found.push_back(k);
    // Short words are too near to many keywords ("rna" to "Dna") for a misspelling to be told
    // apart; of the misspellings only the nearest count.
    if (!found.empty() || w.size() < 4) return found;
    std::size_t nearest = w.size() < 7 ? 1 : 2;
    std::vector<std::size_t> distance;
    for (const std::string& k : keywords) {
        // The distance is at least the difference of the lengths: a word far longer than
        // every keyword (a mistyped line of thousands of letters) costs no table.
        const std::size_t longer = std::max(w.size(), k.size());
        const std::size_t shorter = std::min(w.size(), k.size());
        distance.push_back(longer - shorter > nearest ? longer - shorter
                                                      : editDistance(w, lower(k)));
        nearest = std::min(nearest, distance.back());
    }
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if (distance[i] == nearest) found.push_back(keywords[i]);
    return found;
}

std::string Alternatives(const std::vector<std::string>& words, const char* conjunction) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += i + 1 == words.size() ? std::string(" ") + conjunction + " " : ", ";
        out += words[i];
    }
    return out;
}

std::string SuggestionSentence(std::string_view word, const std::vector<std::string>& keywords,
                               const char* listing) {
    const std::vector<std::string> candidates = Candidates(word, keywords);
    if (!candidates.empty())
        return "\"" + std::string(word) + "\" could be " + Alternatives(candidates) + ".";
    return std::string(listing) + " " + Alternatives(keywords, "and") + ".";
}

} // namespace loxa::engine
