/*
 * Turns the name at a tree's leaf into a row of the analysis. The constructor indexes the labels
 * twice, as written and folded. Row translates the leaf once, has TaxonIndex find the taxon and
 * then reads its row; an unknown name or a negative row ends in a TreeError that quotes the leaf.
 */
#include "engine/entropy/ctree_taxa.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace loxa::engine {

namespace {

constexpr unsigned AMBIGUOUS = ~0u;

std::string Folded(const std::string& label) {
    std::string f = label;
    for (char& c : f)
        c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

CTreeTaxa::CTreeTaxa(std::vector<std::string> param_labels, std::vector<int> param_rows,
                     std::map<std::string, std::string> param_translation)
    : labels(std::move(param_labels)), rows(std::move(param_rows)),
      translation(std::move(param_translation)) {
    // Pads a short list and cuts a long one, so that every index TaxonIndex returns is valid in
    // rows.
    rows.resize(labels.size(), WITHOUT_SEQUENCE);
    for (unsigned i = 0; i < labels.size(); ++i) {
        exact.emplace(labels[i], i);
        const auto [it, inserted] = folded.emplace(Folded(labels[i]), i);
        // A_b and a B both fold to "a b": the second is not inserted, and the entry is voided for
        // both.
        if (!inserted) it->second = AMBIGUOUS;
    }
}

unsigned CTreeTaxa::TaxonIndex(const std::string& name, const std::string& shownLeaf) const {
    if (const auto it = exact.find(name); it != exact.end()) return it->second;
    if (const auto it = folded.find(Folded(name)); it != folded.end() && it->second != AMBIGUOUS)
        return it->second;
    // from_chars would accept the 12 of 12x, so the whole name must be digits; all_of alone would
    // pass an empty name.
    const bool isNumber = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (!isNumber)
        throw TreeError(shownLeaf + " is neither a taxon label nor a taxon number of the data set");
    unsigned number = 0;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // ec catches numbers too large for unsigned; with 5 taxa, 5 gives index 4, while 0 and 6
    // throw.
    if (ec != std::errc() || number < 1 || number > labels.size())
        throw TreeError(shownLeaf + " is no taxon number: the data set has " +
                        std::to_string(labels.size()) + " taxa");
    return number - 1;
}

unsigned CTreeTaxa::Row(const std::string& leaf) const {
    std::string shown = "the leaf " + Quoted(leaf);
    const auto translated = translation.find(leaf);
    const std::string& name = translated == translation.end() ? leaf : translated->second;
    if (name != leaf) shown += " (" + Quoted(name) + " in the TRANSLATE table)";
    const unsigned taxon = TaxonIndex(name, shown);
    if (rows[taxon] >= 0) return static_cast<unsigned>(rows[taxon]);
    shown += labels[taxon] == leaf ? " names a taxon that"
                                   : " names the taxon " + Quoted(labels[taxon]) + ", which";
    shown += rows[taxon] == DELETED ? " has been deleted from the analysis"
                                    : " has no sequence in the alignment";
    throw TreeError(shown);
}

} // namespace loxa::engine
