// What PrSequence and PrConsensusSequence write reads back, through the engine's own NEXUS
// reader and its import of FASTA and PHYLIP files, to the same taxa, symbols and cells.

#include <gtest/gtest.h>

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

/// An alignment as an analysis sees it: active taxa and characters, labels without blanks,
/// and each cell as the symbol the analysis writes for it.
struct Analysed {
    DataTypesEnum type;
    std::string symbols;
    char gap;
    char missing;
    std::vector<std::string> labels;
    std::vector<std::string> rows;
};

Analysed Analyse(const NxsCharactersBlock& b, const Engine& engine) {
    const bool gapsMissing = engine.spect.GetGlobalParameters().gapMode == GapMode::missing;
    Analysed a{b.GetDataType(),
               b.GetSymbols(),
               gapsMissing ? '\0' : b.GetGapSymbol(),
               b.GetMissingSymbol(),
               {},
               {}};
    for (unsigned i = 0; i < b.GetNTax(); ++i) {
        if (!b.IsActiveTaxon(i)) continue;
        nexus::NxsString label = b.GetTaxonLabel(i);
        a.labels.push_back(label.BlanksToUnderscores());
        std::string row;
        for (unsigned j = 0; j < b.GetNChar(); ++j) {
            if (!b.IsActiveChar(j)) continue;
            if (b.GetNumStates(i, j) >= 2 || b.IsMissingState(i, j) ||
                (b.IsGapState(i, j) && gapsMissing))
                row += a.missing;
            else if (b.IsGapState(i, j))
                row += a.gap;
            else
                row += a.symbols[static_cast<std::size_t>(b.GetInternalRepresentation(i, j))];
        }
        a.rows.push_back(row);
    }
    return a;
}

/// Writes the alignment of @p source (after @p commands) and its consensus as NEXUS, reads
/// both back in a new engine and compares them with what was written.
void ExpectNexusRoundTrip(const std::string& source, const std::string& commands = "") {
    SCOPED_TRACE(source + " " + commands);
    TempDir dir;
    const std::string out = dir.File("out.nex");
    const std::string con = dir.File("con.nex");
    Engine first("exe '" + source + "'\n" + commands + "\nprs file='" + out +
                 "' replace\nprc file='" + con + "' replace\nprc format=fasta");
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
    EXPECT_EQ(got.gap, expected.gap);
    EXPECT_EQ(got.missing, expected.missing);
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

/**
 * @brief Writes the alignment of @p source as FASTA and PHYLIP, imports each file in a new
 * engine and compares it with what was written.
 *
 * These formats name no missing or gap symbol: the import takes its own (N or X, and -),
 * so the cells are compared with those mapped to the symbols of the source.
 */
void ExpectImportRoundTrip(const std::string& source) {
    SCOPED_TRACE(source);
    TempDir dir;
    const struct {
        const char* format;
        std::size_t labelCut;
    } formats[] = {{"fasta", 0}, {"phylip", 28}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string out = dir.File(std::string("out.") + f.format);
        Engine first("exe '" + source + "'\nprs format=" + f.format + " file='" + out +
                     "' replace");
        const NxsCharactersBlock* written = first.Current();
        ASSERT_NE(written, nullptr) << first.messages;
        const Analysed expected = Analyse(*written, first);

        Engine second("import fromfile='" + out + "' format=" + f.format +
                      " datatype=" + (expected.type == DataTypesEnum::protein ? "protein" : "dna"));
        const NxsCharactersBlock* reread = second.Current();
        ASSERT_NE(reread, nullptr) << second.messages;
        Analysed got = Analyse(*reread, second);
        EXPECT_EQ(got.type, expected.type);
        EXPECT_EQ(got.symbols, expected.symbols);
        for (std::string& row : got.rows) {
            for (char& c : row) {
                if (c == got.missing)
                    c = expected.missing;
                else if (c == got.gap)
                    c = expected.gap;
            }
        }
        EXPECT_EQ(got.rows, expected.rows);
        std::vector<std::string> words;
        for (const std::string& l : expected.labels) words.push_back(WordLabel(l));
        EXPECT_EQ(got.labels, UniqueLabels(words, f.labelCut));
    }
}

TEST(CSpectSequences, EveryExampleReadsBack) {
    unsigned alignments = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LOXA_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".nex") continue;
        // Only files with an alignment: the others have nothing to write.
        if (!Engine("exe '" + entry.path().string() + "'").Current()) continue;
        ++alignments;
        ExpectNexusRoundTrip(entry.path().string());
        ExpectImportRoundTrip(entry.path().string());
    }
    EXPECT_GE(alignments, 3u);
}

TEST(CSpectSequences, SelectionsAndGapModesReadBack) {
    const std::string primates = std::string(LOXA_SOURCE_DIR) + "/examples/primates.nex";
    ExpectNexusRoundTrip(primates, "exclude 1-100 333 700-.; delete 3 7");
    // Gaps written as missing data read back as missing data.
    ExpectNexusRoundTrip(primates, "setg gapmode=missing");
}

TEST(CSpectSequences, DataTypesAndLabelsReadBack) {
    const std::string data[] = {
        // Labels that need quotes, that are too long, or that become equal when cut; cells
        // that are ambiguous or polymorphic.
        "begin data; dimensions ntax=10 nchar=5; format datatype=dna missing=? gap=-; matrix\n"
        "'it''s-a' ACGTA 'x-y' ACGTT '[c]' AC-TA 'a_b' ACR?A 123 A{AC}GTA\n"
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
        "begin data; dimensions ntax=2 nchar=3; format datatype=protein; matrix\n"
        "a ACX b *WB ; end;",
    };
    TempDir dir;
    unsigned k = 0;
    for (const std::string& d : data)
        ExpectNexusRoundTrip(dir.Write(std::to_string(k++) + ".nex", "#NEXUS\n" + d));
    // The odd labels once more through the FASTA and PHYLIP readers of the import.
    ExpectImportRoundTrip(dir.File("0.nex"));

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
