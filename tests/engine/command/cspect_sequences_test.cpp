// What PrSequence and PrConsensusSequence write reads back, through the engine's own NEXUS
// reader and its import of FASTA and PHYLIP files, to the same taxa, symbols and cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/command/cspect.h"
#include "engine/core/analysis_types.h"
#include "engine/output/output_labels.h"
#include "nexus/nxsexception.h"

#ifndef LOXA_SOURCE_DIR
#error "LOXA_SOURCE_DIR must name the source tree"
#endif

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;
using nexus::NxsCharactersBlock;

/// A folder of its own for the files of one test.
class TempDir {
public:
    TempDir()
        : path(fs::temp_directory_path() /
               ("loxa_cspect_sequences_" + std::to_string(std::random_device()()))) {
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return File(name);
    }

private:
    fs::path path;
};

/// An interpreter that has run the typed lines, with what it wrote.
class Engine {
public:
    explicit Engine(const std::string& typed) {
        std::istringstream in(typed + "\nquit\n");
        std::ostringstream out, err;
        std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
        std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        spect.Run(nullptr);
        std::cin.rdbuf(oldIn);
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        stdoutText = out.str();
        messages = err.str();
    }

    /// The current alignment; null when there is none.
    const NxsCharactersBlock* Current() {
        std::istringstream none;
        nexus::NxsToken token(none);
        try {
            return spect.RequestCurCharactersblock(token);
        } catch (const nexus::NxsException&) {
            return nullptr;
        }
    }

    CSpect spect;
    std::string stdoutText;
    std::string messages;
};

/// An alignment as the analysis and its writers see it: active taxa and characters, labels
/// without blanks, and each cell as text: its symbol, - for a gap, ? for missing data, and a
/// cell of several states as {..} (uncertain) or (..) (polymorphic), in symbol order.
struct Analysed {
    DataTypesEnum type;
    std::string symbols;
    std::vector<std::string> labels;
    std::vector<std::string> rows;
};

std::string CellText(const NxsCharactersBlock& b, unsigned i, unsigned j, bool gapsMissing) {
    if (b.IsMissingState(i, j) || (b.IsGapState(i, j) && gapsMissing)) return "?";
    if (b.IsGapState(i, j)) return "-";
    const std::string symbols = b.GetSymbols();
    if (b.GetNumStates(i, j) == 1)
        return std::string(1, symbols[static_cast<std::size_t>(b.GetInternalRepresentation(i, j))]);
    std::string set;
    for (std::size_t s = 0; s < symbols.size(); ++s)
        for (unsigned k = 0; k < b.GetNumStates(i, j); ++k)
            if (static_cast<std::size_t>(b.GetInternalRepresentation(i, j, k)) == s) {
                set += symbols[s];
                break;
            }
    return b.IsPolymorphic(i, j) ? "(" + set + ")" : "{" + set + "}";
}

Analysed Analyse(const NxsCharactersBlock& b, const Engine& engine) {
    const bool gapsMissing = engine.spect.GetGlobalParameters().gapMode == GapMode::missing;
    Analysed a{b.GetDataType(), b.GetSymbols(), {}, {}};
    for (unsigned i = 0; i < b.GetNTax(); ++i) {
        if (!b.IsActiveTaxon(i)) continue;
        nexus::NxsString label = b.GetTaxonLabel(i);
        a.labels.push_back(label.BlanksToUnderscores());
        std::string row;
        for (unsigned j = 0; j < b.GetNChar(); ++j)
            if (b.IsActiveChar(j)) row += CellText(b, i, j, gapsMissing);
        a.rows.push_back(row);
    }
    return a;
}

/// Writes the alignment of @p source (after @p commands) and its consensus as NEXUS, reads
/// both back in a new engine and compares them with what was written, cell for cell.
void ExpectNexusRoundTrip(const std::string& source, const std::string& commands = "") {
    SCOPED_TRACE(source + " " + commands);
    TempDir dir;
    const std::string out = dir.File("out.nex");
    const std::string con = dir.File("con.nex");
    Engine first(source + "\n" + commands + "\nprs file='" + out + "' replace\nprc file='" + con +
                 "' replace\nprc format=fasta");
    const NxsCharactersBlock* written = first.Current();
    ASSERT_NE(written, nullptr) << first.messages;
    const Analysed expected = Analyse(*written, first);

    Engine second("exe '" + out + "'");
    const NxsCharactersBlock* reread = second.Current();
    ASSERT_NE(reread, nullptr) << second.messages;
    const Analysed got = Analyse(*reread, second);
    EXPECT_EQ(got.type,
              expected.type == DataTypesEnum::continuous ? DataTypesEnum::standard : expected.type);
    EXPECT_EQ(got.symbols, expected.symbols);
    EXPECT_EQ(got.labels, UniqueLabels(expected.labels, 28));
    EXPECT_EQ(got.rows, expected.rows);

    // The consensus: one taxon, the symbols of the FASTA form of the same consensus.
    Engine third("exe '" + con + "'");
    const NxsCharactersBlock* consensus = third.Current();
    ASSERT_NE(consensus, nullptr) << third.messages;
    const Analysed c = Analyse(*consensus, third);
    EXPECT_EQ(c.labels, std::vector<std::string>{"Consensus_sequence"});
    const std::string fasta = "> Consensus sequence\n" + c.rows.at(0) + "\n";
    EXPECT_NE(first.stdoutText.find(fasta), std::string::npos) << first.stdoutText;
}

bool IsNucleotide(DataTypesEnum t) {
    return t == DataTypesEnum::dna || t == DataTypesEnum::rna || t == DataTypesEnum::nucleotide;
}

/**
 * @brief What a cell of @p row becomes in a file of one letter per cell, read back: a set of
 * several states that a letter names (in nucleotide data every one; in protein data {DN},
 * {EQ} and the set of all amino acids, whose X the import reads as missing) reads back as
 * the uncertainty of its states; any other set as missing data. Returns the count of the
 * latter in @p unnamed.
 */
std::string AsLetters(const std::string& row, DataTypesEnum type, unsigned& unnamed) {
    std::string out;
    for (std::size_t p = 0; p < row.size(); ++p) {
        if (row[p] != '{' && row[p] != '(') {
            out += row[p];
            continue;
        }
        const std::size_t end = row.find_first_of(")}", p);
        const std::string states = row.substr(p + 1, end - p - 1);
        p = end;
        if (IsNucleotide(type) || states == "DN" || states == "EQ")
            out += "{" + states + "}";
        else if (type == DataTypesEnum::protein && states.size() == 20)
            out += "?";
        else
            out += "?", ++unnamed;
    }
    return out;
}

/// How the typed lines @p source read an alignment; "" when they give none, or one of data
/// that FASTA and PHYLIP cannot hold (only DNA, RNA and protein can be imported).
bool Importable(const Analysed& a) {
    return IsNucleotide(a.type) || a.type == DataTypesEnum::protein;
}

/**
 * @brief Writes the alignment that the typed lines @p source read as FASTA and PHYLIP (with
 * relaxed and with strict names),
 * imports each file in a new engine without a data type, and compares it with what was
 * written, cell for cell, as one letter per cell can hold it (AsLetters()); a set that no
 * letter names is counted in PrSequence's warning.
 */
void ExpectImportRoundTrip(const std::string& source) {
    SCOPED_TRACE(source);
    TempDir dir;
    const struct {
        const char* written;
        const char* format;
        std::size_t labelCut;
    } formats[] = {{"fasta", "fasta", 0}, {"phylip", "phylip", 28}, {"phylipstrict", "phylip", 10}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.written);
        const std::string out = dir.File(std::string("out.") + f.written);
        Engine first(source + "\nprs format=" + f.written + " file='" + out + "' replace");
        const NxsCharactersBlock* written = first.Current();
        ASSERT_NE(written, nullptr) << first.messages;
        const Analysed expected = Analyse(*written, first);

        Engine second("import fromfile='" + out + "' format=" + f.format);
        const NxsCharactersBlock* reread = second.Current();
        ASSERT_NE(reread, nullptr) << second.messages;
        const Analysed got = Analyse(*reread, second);
        EXPECT_EQ(IsNucleotide(got.type), IsNucleotide(expected.type));
        unsigned unnamed = 0;
        std::vector<std::string> rows;
        for (const std::string& row : expected.rows)
            rows.push_back(AsLetters(row, expected.type, unnamed));
        EXPECT_EQ(got.rows, rows);
        const std::string warning = "Warning: " + std::to_string(unnamed) +
                                    (unnamed == 1 ? " cell holds" : " cells hold") +
                                    " several states that no single letter names";
        EXPECT_EQ(first.messages.find(warning) != std::string::npos, unnamed > 0) << first.messages;
        std::vector<std::string> words;
        for (const std::string& l : expected.labels) words.push_back(WordLabel(l));
        EXPECT_EQ(got.labels, UniqueLabels(words, f.labelCut));
    }
}

/// The typed lines that read the alignment of a bundled file: exe for a NEXUS file, import
/// for the others (a Clustal file with the counts of its taxa and positions as answers).
std::string ReadingLines(const fs::path& file) {
    const std::string name = "'" + file.string() + "'";
    const std::string ext = file.extension().string();
    if (ext == ".nex") return "exe " + name;
    if (ext == ".fasta" || ext == ".fas") return "import fromfile=" + name + " format=fasta";
    if (ext == ".phy") return "import fromfile=" + name + " format=phylip";
    if (ext != ".aln") return "";
    // The taxa are the labels of the first block; the positions those of the first taxon.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> labels;
    std::size_t positions = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string label;
        if (line.empty() || line[0] == ' ' || !(words >> label)) continue;
        if (labels.empty() || label != labels.back()) {
            if (std::find(labels.begin(), labels.end(), label) == labels.end())
                labels.push_back(label);
        }
        if (label != labels.front()) continue;
        for (std::string w; words >> w;)
            if (w.find_first_not_of("0123456789") != std::string::npos) positions += w.size();
    }
    return "import fromfile=" + name + "\n" + std::to_string(labels.size()) + "\n" +
           std::to_string(positions);
}

/// Whether @p file holds commands, which must not run here (they may write files).
bool HoldsCommands(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("begin loxa") != std::string::npos;
}

TEST(CSpectSequences, EveryBundledAlignmentReadsBack) {
    const fs::path root(LOXA_SOURCE_DIR);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root / "examples")) files.push_back(entry);
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests/e2e/cases"))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "files")
            files.push_back(entry);
    std::sort(files.begin(), files.end());
    unsigned alignments = 0;
    for (const fs::path& file : files) {
        const std::string reading = ReadingLines(file);
        if (reading.empty() || HoldsCommands(file)) continue;
        // Only files with an alignment that can be analysed: the others are there for their
        // errors.
        Engine engine(reading + "\nprs format=fasta");
        const NxsCharactersBlock* current = engine.Current();
        if (!current || engine.stdoutText.empty()) continue;
        ++alignments;
        ExpectNexusRoundTrip(reading);
        if (Importable(Analyse(*current, engine))) ExpectImportRoundTrip(reading);
    }
    EXPECT_GE(alignments, 20u);
}

TEST(CSpectSequences, SelectionsAndGapModesReadBack) {
    const std::string primates = "exe '" + std::string(LOXA_SOURCE_DIR) + "/examples/primates.nex'";
    ExpectNexusRoundTrip(primates, "exclude 1-100 333 700-.; delete 3 7");
    // Gaps written as missing data read back as missing data.
    ExpectNexusRoundTrip(primates, "setg gapmode=missing");
}

TEST(CSpectSequences, DataTypesAndLabelsReadBack) {
    const std::string data[] = {
        // Labels that need quotes, that are too long, or that become equal when cut; cells
        // that are ambiguous or polymorphic.
        "begin data; dimensions ntax=10 nchar=5; format datatype=dna missing=? gap=-; matrix\n"
        "'it''s-a' ACGTA 'x-y' ACG(AG)T '[c]' AC-TA 'a_b' ACR?A 123 A{AC}GTA\n"
        "abcdefghijklmnopqrstuvwxyz0123 ACGTA abcdefghijklmnopqrstuvwxyz01XY ACGTA\n"
        "'abcdefghijklmnopqrstuvwx-yz' ACGTA '-' CCCCC 'tab\there' GGGGG ; end;",
        "begin data; dimensions ntax=2 nchar=4; format datatype=rna missing=? gap=-; matrix\n"
        "a ACGU b U-?A ; end;",
        "begin data; dimensions ntax=2 nchar=4; format datatype=nucleotide missing=N gap=.;\n"
        "matrix a ACGT b T.NA ; end;",
        "begin data; dimensions ntax=3 nchar=3; format datatype=standard symbols=\"0123\"\n"
        "missing=? gap=-; matrix a 012 b 3-? c (01)21 ; end;",
        "begin data; dimensions ntax=2 nchar=4; format datatype=standard respectcase\n"
        "symbols=\"aAbB\"; matrix a aAbB b BbAa ; end;",
        "begin data; dimensions ntax=2 nchar=3; format datatype=dna symbols=\"ACGTZ\"; matrix\n"
        "a ACZ b ZZG ; end;",
        "begin data; dimensions ntax=2 nchar=5; format datatype=protein; matrix\n"
        "a ACX{AC}D b *WB(DN)E ; end;",
    };
    TempDir dir;
    unsigned k = 0;
    for (const std::string& d : data)
        ExpectNexusRoundTrip("exe '" + dir.Write(std::to_string(k++) + ".nex", "#NEXUS\n" + d) +
                             "'");
    // The odd labels and the sets once more through the FASTA and PHYLIP readers of the
    // import.
    for (const int i : {0, 1, 6})
        ExpectImportRoundTrip("exe '" + dir.File(std::to_string(i) + ".nex") + "'");

    Engine labels("exe '" + dir.File("0.nex") + "'\nprs");
    const std::string expected[] = {
        "\n'it''s-a'                      ACGTA\n",
        "\n'abcdefghijklmnopqrstuvwx-yz'  ACGTA\n",
        "\nabcdefghijklmnopqrstuvwxyz01   ACGTA\nabcdefghijklmnopqrstuvwxyz_1   ACGTA\n",
        "\n-                              CCCCC\n",
    };
    for (const std::string& e : expected)
        EXPECT_NE(labels.stdoutText.find(e), std::string::npos) << labels.stdoutText;
}

} // namespace
} // namespace loxa::engine
