// Writes a NEXUS DATA block with a random DNA alignment for the reading benchmark.
//
//   gen_nexus_dna [--ntax N] [--nchar N] [--seed N] [--interleave WIDTH] [--out FILE]
//
// Each taxon copies a random ancestral sequence with a few substitutions per hundred sites,
// and carries runs of gaps, runs of missing data and a few ambiguity codes (N, R, Y), so the
// file looks like a real alignment to the reader. Without --interleave every row is one line;
// with it the matrix is written in pages of WIDTH sites. Without --out the file goes to
// standard output.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Options {
    unsigned ntax = 256;
    unsigned long nchar = 1000000;
    unsigned seed = 1;
    unsigned long interleave = 0;
    std::string out;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--ntax")
            o.ntax = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--nchar")
            o.nchar = std::strtoul(v, nullptr, 10);
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--interleave")
            o.interleave = std::strtoul(v, nullptr, 10);
        else if (a == "--out")
            o.out = v;
        else
            return false;
    }
    return o.ntax > 0 && o.nchar > 0;
}

/// One taxon's row: the ancestor with substitutions, gap and missing runs, ambiguity codes.
void makeRow(const std::string& ancestor, std::mt19937_64& rng, std::string& row) {
    static const char bases[] = "ACGT";
    static const char ambiguous[] = "NRY";
    row = ancestor;
    std::uniform_int_distribution<int> percent(0, 9999);
    std::uniform_int_distribution<int> base(0, 3);
    std::uniform_int_distribution<int> runLength(1, 30);
    for (std::size_t j = 0; j < row.size(); ++j) {
        const int r = percent(rng);
        if (r < 300) {
            row[j] = bases[base(rng)];
        } else if (r < 310) {
            const std::size_t end = std::min(row.size(), j + runLength(rng));
            for (; j < end; ++j) row[j] = '-';
        } else if (r < 313) {
            const std::size_t end = std::min(row.size(), j + runLength(rng));
            for (; j < end; ++j) row[j] = '?';
        } else if (r < 315) {
            row[j] = ambiguous[base(rng) % 3];
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: gen_nexus_dna [--ntax N] [--nchar N] [--seed N] [--interleave WIDTH]"
                     " [--out FILE]\n";
        return 2;
    }
    std::ofstream file;
    std::vector<char> buffer(1 << 20);
    if (!o.out.empty()) {
        file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        file.open(o.out, std::ios::binary);
        if (!file) {
            std::cerr << "cannot write " << o.out << "\n";
            return 1;
        }
    }
    std::ostream& out = o.out.empty() ? std::cout : file;

    std::mt19937_64 rng(o.seed);
    std::string ancestor(o.nchar, 'A');
    std::uniform_int_distribution<int> base(0, 3);
    for (char& c : ancestor) c = "ACGT"[base(rng)];

    std::vector<std::string> rows(o.ntax);
    std::vector<std::string> labels(o.ntax);
    for (unsigned i = 0; i < o.ntax; ++i) {
        makeRow(ancestor, rng, rows[i]);
        labels[i] = "taxon_" + std::to_string(i + 1);
    }

    out << "#NEXUS\n[ Generated alignment for the NEXUS reading benchmark. ]\n\n"
        << "BEGIN DATA;\n  DIMENSIONS NTAX=" << o.ntax << " NCHAR=" << o.nchar << ";\n"
        << "  FORMAT DATATYPE=DNA MISSING=? GAP=-" << (o.interleave ? " INTERLEAVE=YES" : "")
        << ";\n  MATRIX\n";
    const std::size_t width = o.interleave ? o.interleave : o.nchar;
    for (std::size_t first = 0; first < o.nchar; first += width) {
        const std::size_t n = std::min<std::size_t>(width, o.nchar - first);
        for (unsigned i = 0; i < o.ntax; ++i) {
            out << labels[i] << std::string(12 - std::min<std::size_t>(11, labels[i].size()), ' ');
            out.write(rows[i].data() + first, static_cast<std::streamsize>(n));
            out << '\n';
        }
        if (first + width < o.nchar) out << '\n';
    }
    out << "  ;\nEND;\n";
    out.flush();
    return out ? 0 : 1;
}
