/**
 * @file
 * @brief Throughput of NxsToken on a generated NEXUS matrix file, beside plain reads of the
 * same file.
 *
 * The file (about 100 MB, or the size given by --mb=N) is written to a fresh temporary
 * directory, which is removed at the end. Four measurements, each repeated:
 * - PlainRead: the file read through std::ifstream::rdbuf in 64 KiB chunks;
 * - PlainReadPerChar: the file read one character at a time through the stream buffer;
 * - TokenizeWords: every token with no labile flags (each sequence is one long token);
 * - TokenizeCells: as the characters block reads a matrix, one GetNextToken per cell with
 *   the flags it sets for a state (parenthesised and curly-bracketed sets, one character).
 */

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "nexus/nxstoken.h"

namespace {

using loxa::nexus::NxsToken;

constexpr int kTaxa = 1000;

std::filesystem::path gFile;
std::int64_t gFileSize = 0;
int gChars = 0;

/// Writes a DNA matrix of kTaxa rows and @p nchar cells per row, with gaps, missing data
/// and a few polymorphic and uncertain cells, in a NEXUS file with TAXA and CHARACTERS.
void WriteMatrix(const std::filesystem::path& path, int nchar) {
    std::ofstream out(path, std::ios::binary);
    out << "#NEXUS\n[ generated for the tokenizer benchmark ]\nbegin taxa;\n  dimensions ntax="
        << kTaxa << ";\n  taxlabels";
    for (int i = 1; i <= kTaxa; ++i) out << " taxon_" << i;
    out << ";\nend;\n\nbegin characters;\n  dimensions nchar=" << nchar
        << ";\n  format datatype=dna missing=? gap=-;\n  matrix\n";
    std::uint32_t seed = 12345;
    std::string row;
    for (int i = 1; i <= kTaxa; ++i) {
        row = "taxon_" + std::to_string(i) + "    ";
        for (int j = 0; j < nchar; ++j) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t r = seed >> 16;
            if (r % 997 == 0)
                row += "(AG)";
            else if (r % 991 == 0)
                row += "{CT}";
            else if (r % 61 == 0)
                row += '-';
            else if (r % 89 == 0)
                row += '?';
            else
                row += "ACGT"[r & 3];
        }
        row += '\n';
        out << row;
    }
    out << "  ;\nend;\n";
}

void PlainRead(benchmark::State& state) {
    std::vector<char> chunk(1 << 16);
    for (auto _ : state) {
        std::ifstream in(gFile, std::ios::binary);
        std::uint64_t sum = 0;
        for (;;) {
            const std::streamsize n = in.rdbuf()->sgetn(chunk.data(), chunk.size());
            if (n <= 0) break;
            sum += static_cast<unsigned char>(chunk[n - 1]) + n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * gFileSize);
}

void PlainReadPerChar(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(gFile, std::ios::binary);
        std::streambuf* buf = in.rdbuf();
        std::uint64_t sum = 0;
        for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc())
            sum += static_cast<unsigned>(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * gFileSize);
}

/// Reads tokens with no flags until after MATRIX, or to the end when @p stopAtMatrix is false.
std::uint64_t ReadWords(NxsToken& token, bool stopAtMatrix) {
    std::uint64_t sum = 0;
    for (;;) {
        token.GetNextToken();
        if (token.AtEOF() && token.GetTokenLength() == 0) break;
        sum += static_cast<std::uint64_t>(token.GetTokenLength());
        if (stopAtMatrix && token.Equals("MATRIX")) break;
    }
    return sum;
}

void TokenizeWords(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(gFile, std::ios::binary);
        NxsToken token(in);
        benchmark::DoNotOptimize(ReadWords(token, false));
    }
    state.SetBytesProcessed(state.iterations() * gFileSize);
}

void TokenizeCells(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(gFile, std::ios::binary);
        NxsToken token(in);
        std::uint64_t sum = ReadWords(token, true);
        for (int i = 0; i < kTaxa; ++i) {
            token.GetNextToken();
            sum += static_cast<std::uint64_t>(token.GetTokenLength());
            for (int j = 0; j < gChars; ++j) {
                token.SetLabileFlagBit(NxsToken::parentheticalToken);
                token.SetLabileFlagBit(NxsToken::curlyBracketedToken);
                token.SetLabileFlagBit(NxsToken::singleCharacterToken);
                token.GetNextToken();
                sum += static_cast<unsigned char>(token.GetTokenReference()[0]);
            }
        }
        sum += ReadWords(token, false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * gFileSize);
}

void Register(const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv) {
    int megabytes = 100;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--mb=", 5) == 0)
            megabytes = std::atoi(argv[i] + 5);
        else
            args.push_back(argv[i]);
    }
    if (megabytes < 1) {
        std::cerr << "--mb must be a positive number of megabytes\n";
        return 1;
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;

    std::string dir = (std::filesystem::temp_directory_path() / "loxa_tokbench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::cerr << "Cannot create a temporary directory\n";
        return 1;
    }
    gFile = std::filesystem::path(dir) / "matrix.nex";
    gChars = static_cast<int>(static_cast<std::int64_t>(megabytes) * 1000000 / kTaxa);
    WriteMatrix(gFile, gChars);
    gFileSize = static_cast<std::int64_t>(std::filesystem::file_size(gFile));
    std::cerr << "Matrix file: " << gFileSize << " bytes, " << kTaxa << " taxa, " << gChars
              << " characters\n";

    Register("PlainRead", PlainRead);
    Register("PlainReadPerChar", PlainReadPerChar);
    Register("TokenizeWords", TokenizeWords);
    Register("TokenizeCells", TokenizeCells);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
