// loxa_simulate: writes a simulated DNA alignment and its true tree as NEXUS.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/simulate/simulator.h"

namespace {

// The defaults shown here are typed by hand: 20, 1000, 1, 0, 0 and 1 repeat the initial values of
// SimulationOptions, and 0.1 repeats NewickTree::DEFAULT_BRANCH_LENGTH. A change there needs the
// same change in this text.
constexpr const char* USAGE =
    "Usage: loxa_simulate [options]\n"
    "Simulates a DNA alignment along a random or given tree (Jukes-Cantor model) and writes\n"
    "it as NEXUS: a TAXA block, a CHARACTERS block and a TREES block with the true tree.\n"
    "\n"
    "  -n, --taxa N       number of taxa of the random tree (default 20)\n"
    "  -s, --sites N      number of sites (default 1000)\n"
    "  -l, --scale X      factor applied to every branch length (default 1); random trees\n"
    "                     have exponential branch lengths of mean 0.1\n"
    "  -g, --gaps X       share of cells that are gaps, placed in runs (default 0)\n"
    "  -m, --missing X    share of cells with missing data '?' (default 0)\n"
    "  -r, --seed N       seed of the random numbers (default 1)\n"
    "  -t, --tree FILE    simulate along the Newick tree in FILE instead of a random tree;\n"
    "                     branches without a length get 0.1\n"
    "  -o, --output FILE  write to FILE instead of standard output\n"
    "  -h, --help         show this text\n";

// Accepts the text only if the whole of it is one number of type T. std::from_chars ignores the
// locale and takes neither leading blanks nor a '+', nor a '-' for an unsigned type. Ranges are
// left to SimulateAlignment, which also turns away the "nan" and "inf" that a double may parse to.
template <class T> T Number(const std::string& option, const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    // Both tests are needed: "10x" parses without an error but stops at the 'x', so ptr differs
    // from end, while a number too large for T is consumed to the end and shows only in ec.
    if (ec != std::errc() || ptr != end || ptr == text)
        throw std::runtime_error("the value \"" + std::string(text) + "\" of " + option +
                                 " is not a valid number");
    return value;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the tree file \"" + name + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the text that WriteNexus puts in brackets below "#NEXUS". The taxon count appears only
// for a random tree, since a given tree brings its own taxa. With the default options the result
// is "Simulated by loxa_simulate: 20 taxa on a random tree, 1000 sites, scale 1, gap rate 0,
// missing rate 0, seed 1".
std::string Comment(const loxa::bench::SimulationOptions& o, const std::string& treeFile) {
    std::ostringstream c;
    c << "Simulated by loxa_simulate: ";
    if (treeFile.empty())
        c << o.taxa << " taxa on a random tree";
    else
        c << "tree from " << treeFile;
    c << ", " << o.sites << " sites, scale " << o.scale << ", gap rate " << o.gapRate
      << ", missing rate " << o.missingRate << ", seed " << o.seed;
    return c.str();
}

} // namespace

int main(int argc, char** argv) {
    loxa::bench::SimulationOptions options;
    std::string treeFile;
    std::string outputFile;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Help takes no value, so it has to be handled before the check for a following
            // argument.
            if (arg == "-h" || arg == "--help") {
                std::cout << USAGE;
                return 0;
            }
            // Each option from here on takes a value. A last argument standing alone may be a
            // known or an unknown option, hence the wording for both.
            if (i + 1 >= argc) throw std::runtime_error("unknown option or missing value: " + arg);
            // Takes the next argument whatever it looks like and steps past it: with "-n 8 -s
            // 500", i goes from 1 to 2 here and the loop goes on at 3.
            const char* value = argv[++i];
            if (arg == "-n" || arg == "--taxa")
                options.taxa = Number<unsigned>(arg, value);
            else if (arg == "-s" || arg == "--sites")
                options.sites = Number<unsigned>(arg, value);
            else if (arg == "-l" || arg == "--scale")
                options.scale = Number<double>(arg, value);
            else if (arg == "-g" || arg == "--gaps")
                options.gapRate = Number<double>(arg, value);
            else if (arg == "-m" || arg == "--missing")
                options.missingRate = Number<double>(arg, value);
            else if (arg == "-r" || arg == "--seed")
                options.seed = Number<std::uint64_t>(arg, value);
            else if (arg == "-t" || arg == "--tree")
                treeFile = value;
            else if (arg == "-o" || arg == "--output")
                outputFile = value;
            else
                throw std::runtime_error("unknown option: " + arg);
        }
        // Done after the loop, so when the option is repeated only the last file is read.
        if (!treeFile.empty()) options.newick = ReadFile(treeFile);

        // Runs before the output file is opened, because opening truncates it: bad options or a
        // bad tree leave an existing file as it was.
        const loxa::bench::SimulatedAlignment alignment = loxa::bench::SimulateAlignment(options);
        if (outputFile.empty()) {
            loxa::bench::WriteNexus(std::cout, alignment, Comment(options, treeFile));
            // Buffered text may fail only when it is written out, so the stream is flushed before
            // its state is tested.
            std::cout.flush();
            if (!std::cout) throw std::runtime_error("cannot write to standard output");
        } else {
            std::ofstream out(outputFile, std::ios::binary);
            if (!out) throw std::runtime_error("cannot open \"" + outputFile + "\" for writing");
            loxa::bench::WriteNexus(out, alignment, Comment(options, treeFile));
            // Closing writes the remaining buffer and records a failure in the stream state; left
            // to the destructor, that failure would go unnoticed.
            out.close();
            if (!out) throw std::runtime_error("cannot write \"" + outputFile + "\"");
        }
    } catch (const std::exception& x) {
        std::cerr << "loxa_simulate: " << x.what() << "\nloxa_simulate --help lists the options.\n";
        return 2;
    }
    return 0;
}
