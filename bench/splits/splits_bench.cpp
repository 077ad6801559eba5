/**
 * @file
 * @brief Time and memory of the split computation (the work of CompSplits) on a simulated
 * DNA alignment held in memory.
 *
 * The alignment is simulated with the loxa_simulator library and recoded into an analysis
 * object as the engine recodes a characters block. Each run then builds the split data of
 * the analysis from scratch (the splits map with its position lists, the letter counts, the
 * missing sets and the position statistics) exactly as CAnalysis::ComputeSplits does; the
 * runs' median time is reported, with the bytes the result holds and the peak of resident
 * memory during a run beyond what was resident before it (Linux), both per position.
 *
 *   loxa_splits_bench [--taxa N] [--sites N] [--scale X] [--gaps X] [--missing X]
 *                     [--seed N] [--runs N]
 */

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/simulate/simulator.h"
#include "engine/core/canalysis.h"
#include "engine/splits/csplits.h"

namespace {

using loxa::engine::CAnalysis;
using loxa::engine::CSplits;
using loxa::engine::DataTypesEnum;

template <class T> T Number(const std::string& option, const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text)
        throw std::runtime_error("bad value \"" + std::string(text) + "\" of " + option);
    return value;
}

/// A field of /proc/self/status in kB, 0 where it cannot be read.
std::size_t StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::strlen(field)));
    }
    return 0;
}

/// Resets the peak resident size to the current one (Linux).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::unique_ptr<CAnalysis> Recode(const loxa::bench::SimulatedAlignment& sim,
                                  loxa::engine::MessageSink& sink) {
    const unsigned taxa = static_cast<unsigned>(sim.rows.size());
    const unsigned sites = static_cast<unsigned>(sim.rows[0].size());
    auto a = std::make_unique<CAnalysis>(taxa, sites, DataTypesEnum::dna, "ACGT", '-', '?',
                                         loxa::engine::CAnalysis_Parameters{},
                                         loxa::engine::CVorura_Parameters{}, sink);
    int code[256];
    std::fill(std::begin(code), std::end(code), -2);
    code['A'] = 0;
    code['C'] = 1;
    code['G'] = 2;
    code['T'] = 3;
    code['-'] = -3;
    for (unsigned t = 0; t < taxa; ++t) {
        for (unsigned p = 0; p < sites; ++p)
            a->SetChar(t, p, code[static_cast<unsigned char>(sim.rows[t][p])]);
    }
    return a;
}

} // namespace

int main(int argc, char** argv) {
    loxa::bench::SimulationOptions options;
    options.taxa = 256;
    options.sites = 1000000;
    unsigned runs = 5;
    try {
        for (int i = 1; i < argc; i += 2) {
            const std::string arg = argv[i];
            if (i + 1 >= argc) throw std::runtime_error("missing value of " + arg);
            const char* value = argv[i + 1];
            if (arg == "--taxa")
                options.taxa = Number<unsigned>(arg, value);
            else if (arg == "--sites")
                options.sites = Number<unsigned>(arg, value);
            else if (arg == "--scale")
                options.scale = std::stod(value);
            else if (arg == "--gaps")
                options.gapRate = std::stod(value);
            else if (arg == "--missing")
                options.missingRate = std::stod(value);
            else if (arg == "--seed")
                options.seed = Number<std::uint64_t>(arg, value);
            else if (arg == "--runs")
                runs = std::max(1u, Number<unsigned>(arg, value));
            else
                throw std::runtime_error("unknown option " + arg);
        }
        if (options.taxa > 256) throw std::runtime_error("an analysis holds at most 256 taxa");

        std::cerr << "Simulating " << options.taxa << " taxa x " << options.sites
                  << " sites (scale " << options.scale << ", gaps " << options.gapRate
                  << ", missing " << options.missingRate << ") ...\n";
        loxa::engine::MessageSink sink(std::cerr, std::cout);
        std::unique_ptr<CAnalysis> analysis;
        {
            const auto sim = loxa::bench::SimulateAlignment(options);
            analysis = Recode(sim, sink);
        }

        std::vector<double> seconds;
        std::size_t bytes = 0;
        std::size_t peakKb = 0;
        unsigned distinct = 0;
        std::size_t pairs = 0;
        std::vector<unsigned> stats;
        for (unsigned r = 0; r < runs; ++r) {
            const std::size_t beforeKb = StatusKb("VmRSS:");
            ResetPeak();
            const auto start = std::chrono::steady_clock::now();
            CSplits splits(analysis->GetNumTaxa(), analysis->GetNumPos(),
                           analysis->GetNumDistCharacters(), analysis->GetNumSymbols(),
                           analysis->GetGapIndex(), analysis->GetMissingIndex());
            splits.assembleSplitsMap_doStats(analysis->GetSequences());
            std::ostringstream warnings;
            splits.warnIfDataStrange(warnings);
            const auto stop = std::chrono::steady_clock::now();
            seconds.push_back(std::chrono::duration<double>(stop - start).count());
            peakKb = std::max(peakKb, StatusKb("VmHWM:") - std::min(beforeKb, StatusKb("VmHWM:")));
            bytes = splits.MemoryUsage();
            distinct = splits.getNumSplitsInSplitsMap();
            pairs = splits.getSplitsMap().GetNumPairs();
            stats = splits.GetPositionStatistics();
        }
        std::sort(seconds.begin(), seconds.end());
        const double sites = options.sites;
        std::cout << std::fixed << std::setprecision(3) << "taxa " << options.taxa << ", sites "
                  << options.sites << ", scale " << options.scale << ", gaps " << options.gapRate
                  << ", missing " << options.missingRate << "\n"
                  << "  positions by number of letters:";
        for (unsigned n : stats) std::cout << ' ' << n;
        std::cout << "\n  distinct splits " << distinct << " (" << distinct / sites
                  << " per position), (position, symbol) pairs " << pairs << "\n"
                  << "  time: median " << seconds[seconds.size() / 2] << " s of " << runs
                  << " runs (min " << seconds.front() << ", max " << seconds.back() << ")\n"
                  << std::setprecision(1) << "  split data held: " << bytes / sites
                  << " bytes per position; peak beyond the alignment: " << peakKb * 1024.0 / sites
                  << " bytes per position\n";
    } catch (const std::exception& e) {
        std::cerr << "loxa_splits_bench: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
