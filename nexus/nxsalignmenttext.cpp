#include "nexus/nxsalignmenttext.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

constexpr int kEnd = -1;

/// The next raw character; '\n' for any line end, kEnd at the end of input.
int NextRaw(NxsToken& token) {
    const char c = token.GetNextRawCharAsToken();
    return token.AtEOF() ? kEnd : static_cast<unsigned char>(c);
}

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

/// Reads the rest of the line into @p out, without its end.
void ReadRawLine(NxsToken& token, std::string& out) {
    out.clear();
    for (int c = NextRaw(token); c != kEnd && c != '\n'; c = NextRaw(token))
        out.push_back(static_cast<char>(c));
}

std::string_view FirstWord(std::string_view s) {
    std::size_t a = 0;
    while (a < s.size() && IsBlank(s[a])) ++a;
    std::size_t b = a;
    while (b < s.size() && !IsBlank(s[b])) ++b;
    return s.substr(a, b - a);
}

/// The value of a word of digits from 1 to INT_MAX; 0 for any other word.
long long WholeNumber(std::string_view s) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const long long v = LeadingInteger(std::string(s));
    return v <= INT_MAX ? v : 0;
}

// ---------------------------------------------------------------------------------------
// FASTA

/// The label of a whole header line: blanks at its ends dropped, tabs made blanks.
NxsString WholeHeaderLabel(std::string_view header) {
    std::size_t a = 0;
    std::size_t b = header.size();
    while (a < b && IsBlank(header[a])) ++a;
    while (b > a && IsBlank(header[b - 1])) --b;
    NxsString label = NxsAlignmentText::Label(header.substr(a, b - a));
    std::replace(label.begin(), label.end(), '\t', ' ');
    return label;
}

/// The record numbers (0-based) of each label that more than one record has, in the order in
/// which the labels first occur.
std::vector<std::vector<std::size_t>> Duplicates(const NxsStringVector& labels) {
    std::unordered_map<std::string, std::size_t> groupOf;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto [it, fresh] = groupOf.emplace(labels[i], groups.size());
        if (fresh)
            groups.push_back({i});
        else
            groups[it->second].push_back(i);
    }
    std::erase_if(groups, [](const std::vector<std::size_t>& g) { return g.size() < 2; });
    return groups;
}

NxsString SameHeadersError(const NxsStringVector& labels,
                           const std::vector<std::vector<std::size_t>>& same) {
    constexpr std::size_t kNamed = 10;
    NxsString msg("The FASTA file holds records with the same header: ");
    for (std::size_t g = 0; g < same.size() && g < kNamed; ++g) {
        if (g > 0) msg << "; ";
        msg << labels[same[g].front()] << " (records ";
        for (std::size_t k = 0; k < same[g].size(); ++k) {
            if (k > 0) msg << (k + 1 == same[g].size() ? " and " : ", ");
            msg << static_cast<unsigned long>(same[g][k] + 1);
        }
        msg << ")";
    }
    if (same.size() > kNamed)
        msg << "; and " << static_cast<unsigned long>(same.size() - kNamed) << " more";
    msg << ". Every sequence needs a name of its own: give each record a header that differs "
           "from the others.";
    return msg;
}

// ---------------------------------------------------------------------------------------
// PHYLIP

/// A line of sequence data: its place in the text and its number of residues (characters
/// other than blanks and tabs). Blank lines are not kept.
struct DataLine {
    std::size_t begin;
    std::size_t end;
    std::size_t residues;
    long number;
};

struct PhylipData {
    std::size_t ntax;
    std::size_t nchar;
    std::string text;
    std::vector<DataLine> lines;
};

/// A name at the start of a line, and where the residues after it begin.
struct NameSplit {
    std::string_view name;
    std::size_t residues;
    std::size_t dataBegin;
};

/// How a reading of the lines ended. When every reading fails, the error raised is that of
/// the likeliest: the one that gave the most taxa a sequence of the right length
/// (@c complete), and among those one whose layout looks as its format writes it.
struct Outcome {
    bool ok = false;
    std::size_t complete = 0;
    bool plausible = true;
    NxsString error;

    bool LikelierThan(const Outcome& o) const {
        return complete != o.complete ? complete > o.complete : plausible && !o.plausible;
    }
};

constexpr std::size_t kStrictNameLength = 10;

NameSplit SplitName(const PhylipData& d, const DataLine& l, bool strict) {
    const char* const t = d.text.data();
    if (strict) {
        const std::size_t e = std::min(l.begin + kStrictNameLength, l.end);
        std::size_t a = l.begin;
        std::size_t b = e;
        while (a < b && IsBlank(t[a])) ++a;
        while (b > a && IsBlank(t[b - 1])) --b;
        const auto inName = std::count_if(t + a, t + b, [](char c) { return !IsBlank(c); });
        return {std::string_view(t + a, b - a), l.residues - static_cast<std::size_t>(inName), e};
    }
    std::size_t a = l.begin;
    while (a < l.end && IsBlank(t[a])) ++a;
    std::size_t b = a;
    while (b < l.end && !IsBlank(t[b])) ++b;
    return {std::string_view(t + a, b - a), l.residues - (b - a), b};
}

void AppendResidues(const PhylipData& d, std::size_t from, std::size_t to, std::string& row) {
    for (std::size_t k = from; k < to; ++k)
        if (!IsBlank(d.text[k])) row.push_back(d.text[k]);
}

/// A strict name is followed by residues on its line: a shorter line holds a relaxed name,
/// and a reading that takes it for a strict one is not likely. True, with the error, then.
bool TooShortForStrictName(const DataLine& l, bool strict, Outcome& o) {
    if (!strict || l.end - l.begin > kStrictNameLength) return false;
    o.error = NxsString("Line ");
    o.error << l.number << " of the PHYLIP file holds no residues after a name of "
            << static_cast<unsigned long>(kStrictNameLength) << " characters";
    o.plausible = false;
    return true;
}

/// Sets @p label from the name of line @p l; returns the error of a missing or repeated name.
NxsString NameError(const NameSplit& s, const DataLine& l, std::unordered_set<std::string>& seen,
                    NxsString& label) {
    if (s.name.empty()) {
        NxsString msg("Line ");
        msg << l.number << " of the PHYLIP file begins without a taxon name";
        return msg;
    }
    label = NxsAlignmentText::Label(s.name);
    if (!seen.insert(label).second)
        return "Data for this taxon (" + label + ") has already been saved";
    return NxsString();
}

NxsString EndsAfter(std::size_t taxa, std::size_t ntax) {
    NxsString msg("The PHYLIP file ends after the sequences of ");
    msg << static_cast<unsigned long>(taxa) << " of the " << static_cast<unsigned long>(ntax)
        << " taxa that its header gives";
    return msg;
}

NxsString LengthError(const NxsString& label, std::size_t length, std::size_t nchar) {
    NxsString msg("The sequence of taxon ");
    msg << label << " has " << static_cast<unsigned long>(length)
        << " characters, but the header of the PHYLIP file gives "
        << static_cast<unsigned long>(nchar);
    return msg;
}

/// How the lines of a PHYLIP file are read.
struct Layout {
    /// Names are the first 10 characters of a line; otherwise its first word.
    bool strict;
    /// The lines of the later blocks of an interleaved file begin with their taxon's name.
    bool repeatedNames;
};

/// One line per taxon in every block; the names begin the lines of the first block, and with
/// @c repeatedNames those of every block.
Outcome ReadInterleaved(const PhylipData& d, Layout layout, NxsAlignmentText* out) {
    Outcome o;
    const bool strict = layout.strict;
    const std::size_t n = d.ntax;
    const std::size_t count = d.lines.size();
    if (count < n) {
        o.error = EndsAfter(count, n);
        return o;
    }
    // Where the residues of each line begin, and how many it holds.
    std::vector<NameSplit> names;
    std::vector<std::size_t> dataBegin(count);
    std::vector<std::size_t> totals(n);
    for (std::size_t i = 0; i < n; ++i) {
        names.push_back(SplitName(d, d.lines[i], strict));
        totals[i] = names[i].residues;
        dataBegin[i] = names[i].dataBegin;
    }
    std::size_t unnamed = count;
    std::size_t named = 0;
    for (std::size_t k = n; k < count; ++k) {
        const DataLine& l = d.lines[k];
        std::size_t residues = l.residues;
        dataBegin[k] = l.begin;
        if (layout.repeatedNames) {
            const NameSplit s = SplitName(d, l, strict);
            if (s.name == names[k % n].name && s.residues > 0) {
                residues = s.residues;
                dataBegin[k] = s.dataBegin;
                ++named;
            } else if (unnamed == count) {
                unnamed = k;
            }
        }
        totals[k % n] += residues;
    }
    o.complete = static_cast<std::size_t>(std::count(totals.begin(), totals.end(), d.nchar));
    // The lines of a block are as long as each other, the first block's after their names.
    o.plausible = count == n || std::all_of(names.begin(), names.end(), [&](const NameSplit& s) {
                      return s.residues == names.front().residues;
                  });
    // A file whose later lines name no taxon does not repeat its names.
    if (layout.repeatedNames && named == 0) o.complete = 0;

    for (std::size_t i = 0; i < n; ++i) {
        if (TooShortForStrictName(d.lines[i], strict, o)) {
            o.complete = 0;
            return o;
        }
    }
    std::unordered_set<std::string> seen;
    NxsStringVector labels(n);
    for (std::size_t i = 0; i < n; ++i) {
        o.error = NameError(names[i], d.lines[i], seen, labels[i]);
        if (!o.error.empty()) return o;
    }
    if (count % n != 0) {
        o.error = NxsString("The PHYLIP file holds ");
        o.error << static_cast<unsigned long>(count)
                << " lines of sequence data, which cannot be blocks of one line for each of its "
                << static_cast<unsigned long>(n) << " taxa";
        return o;
    }
    if (layout.repeatedNames && unnamed < count) {
        o.error = NxsString("Line ");
        o.error << d.lines[unnamed].number << " of the PHYLIP file does not begin with the name "
                << labels[unnamed % n] << ", which the other blocks repeat at the start of the "
                << "lines of that taxon";
        return o;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (totals[i] == d.nchar) continue;
        o.error = LengthError(labels[i], totals[i], d.nchar);
        return o;
    }
    o.ok = true;
    if (!out) return o;

    out->labels = std::move(labels);
    out->rows.assign(n, std::string());
    for (std::size_t i = 0; i < n; ++i) out->rows[i].reserve(d.nchar);
    for (std::size_t k = 0; k < count; ++k)
        AppendResidues(d, dataBegin[k], d.lines[k].end, out->rows[k % n]);
    out->interleaved = count > n;
    return o;
}

/// Each taxon's sequence follows its name, running over as many lines as it needs.
Outcome ReadSequential(const PhylipData& d, Layout layout, NxsAlignmentText* out) {
    Outcome o;
    const bool strict = layout.strict;
    std::unordered_set<std::string> seen;
    std::size_t k = 0;
    for (std::size_t i = 0; i < d.ntax; ++i) {
        if (k >= d.lines.size()) {
            o.error = EndsAfter(i, d.ntax);
            return o;
        }
        const DataLine& first = d.lines[k];
        if (TooShortForStrictName(first, strict, o)) return o;
        const NameSplit s = SplitName(d, first, strict);
        NxsString label;
        o.error = NameError(s, first, seen, label);
        if (!o.error.empty()) return o;
        std::size_t total = s.residues;
        const std::size_t from = k++;
        while (total < d.nchar && k < d.lines.size()) total += d.lines[k++].residues;
        if (total < d.nchar) {
            o.error = NxsString("The PHYLIP file ends inside the sequence of taxon ");
            o.error << label << ", after " << static_cast<unsigned long>(total) << " of its "
                    << static_cast<unsigned long>(d.nchar) << " characters";
            return o;
        }
        if (total > d.nchar) {
            o.error = NxsString("The sequence of taxon ");
            o.error << label << " runs past the " << static_cast<unsigned long>(d.nchar)
                    << " characters that the header of the PHYLIP file gives, on line "
                    << d.lines[k - 1].number;
            return o;
        }
        o.complete = i + 1;
        if (!out) continue;
        out->labels.push_back(label);
        std::string& row = out->rows.emplace_back();
        row.reserve(d.nchar);
        AppendResidues(d, s.dataBegin, first.end, row);
        for (std::size_t m = from + 1; m < k; ++m)
            AppendResidues(d, d.lines[m].begin, d.lines[m].end, row);
    }
    if (k < d.lines.size()) {
        o.error = NxsString("The PHYLIP file holds more lines than the sequences of its ");
        o.error << static_cast<unsigned long>(d.ntax) << " taxa take, from line "
                << d.lines[k].number << " on";
        return o;
    }
    o.ok = true;
    return o;
}

} // namespace

NxsString NxsAlignmentText::Label(std::string_view name) {
    NxsString label{std::string(name)};
    std::replace(label.begin(), label.end(), '_', ' ');
    return label;
}

NxsAlignmentText NxsAlignmentText::ReadFasta(NxsToken& token) {
    if (!token.Equals(">"))
        throw NxsException(NxsString("Expecting '>' at the beginning of a FASTA file, but found ") +
                               token.GetToken() + " instead",
                           token);
    NxsAlignmentText a;
    std::string header;
    std::vector<std::string> headers;
    for (bool another = true; another;) {
        const long line = token.GetFileLine();
        ReadRawLine(token, header);
        const std::string_view name = FirstWord(header);
        if (name.empty()) {
            NxsString msg("The FASTA header on line ");
            msg << line << " holds no sequence name";
            throw NxsException(msg, token);
        }
        a.labels.push_back(Label(name));
        headers.push_back(header);
        std::string& row = a.rows.emplace_back();
        // The rows of an alignment have one length: the first row's saves reallocations.
        if (a.rows.size() > 1) row.reserve(a.rows.front().size());

        another = false;
        for (;;) {
            int c = NextRaw(token);
            if (c == '>') {
                another = true;
                break;
            }
            for (; c != kEnd && c != '\n'; c = NextRaw(token))
                if (!IsBlank(c)) row.push_back(static_cast<char>(c));
            if (c == kEnd) break;
        }
    }
    // Records whose names begin alike (">Morelia viridis ...", ">Morelia spilota ...") are
    // told apart by their whole headers.
    if (!Duplicates(a.labels).empty()) {
        for (std::size_t i = 0; i < headers.size(); ++i) a.labels[i] = WholeHeaderLabel(headers[i]);
        const std::vector<std::vector<std::size_t>> same = Duplicates(a.labels);
        if (!same.empty()) throw NxsException(SameHeadersError(a.labels, same), token);
    }
    return a;
}

NxsAlignmentText NxsAlignmentText::ReadPhylip(NxsToken& token) {
    PhylipData d;
    d.ntax = static_cast<std::size_t>(WholeNumber(token.GetTokenReference()));
    if (d.ntax == 0) {
        NxsString msg("Expecting the number of taxa, a whole number from 1 to ");
        msg << INT_MAX << ", at the beginning of the PHYLIP file, but found "
            << token.GetTokenReference() << " instead";
        throw NxsException(msg, token);
    }
    std::string header;
    if (!token.AtEOL()) ReadRawLine(token, header);
    const std::string_view word = FirstWord(header);
    d.nchar = static_cast<std::size_t>(WholeNumber(word));
    if (d.nchar == 0) {
        NxsString msg("Expecting the number of characters, a whole number from 1 to ");
        msg << INT_MAX << ", after the number of taxa on the first line of the PHYLIP file, but "
            << "found " << (word.empty() ? std::string("the end of the line") : std::string(word))
            << " instead";
        throw NxsException(msg, token);
    }

    for (;;) {
        DataLine l{d.text.size(), 0, 0, token.GetFileLine()};
        int c = NextRaw(token);
        for (; c != kEnd && c != '\n'; c = NextRaw(token)) {
            d.text.push_back(static_cast<char>(c));
            if (!IsBlank(c)) ++l.residues;
        }
        l.end = d.text.size();
        if (l.residues > 0)
            d.lines.push_back(l);
        else
            d.text.resize(l.begin);
        if (c == kEnd) break;
    }

    using Reader = Outcome (*)(const PhylipData&, Layout, NxsAlignmentText*);
    const struct {
        Reader read;
        Layout layout;
    } readings[] = {{ReadInterleaved, {false, true}},  {ReadInterleaved, {true, true}},
                    {ReadInterleaved, {false, false}}, {ReadInterleaved, {true, false}},
                    {ReadSequential, {false, false}},  {ReadSequential, {true, false}}};
    Outcome likeliest;
    for (const auto& r : readings) {
        Outcome o = r.read(d, r.layout, nullptr);
        if (o.ok) {
            NxsAlignmentText a;
            r.read(d, r.layout, &a);
            return a;
        }
        if (likeliest.error.empty() || o.LikelierThan(likeliest)) likeliest = std::move(o);
    }
    throw NxsException(likeliest.error, token);
}

} // namespace loxa::nexus
