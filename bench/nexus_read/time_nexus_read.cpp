// Times the reading of NEXUS files through the reader with a taxa, characters and data block.
//
//   time_nexus_read FILE [RUNS]
//
// Prints the seconds and MB/s of each run and their median. Peak memory is measured from the
// outside, with /usr/bin/time -v (see run_bench.sh).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "nexus/nxsdatablock.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstoken.h"

namespace {

using namespace loxa::nexus;

class Reader : public NxsReader {
public:
    bool failed = false;
    void NexusError(NxsString msg, file_pos, long line, long col) override {
        std::cerr << msg << " (line " << line << ", column " << col << ")\n";
        failed = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: time_nexus_read FILE [RUNS]\n";
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<double> seconds;
    double megabytes = 0;
    for (int r = 0; r < runs; ++r) {
        NxsTaxaBlock taxa;
        NxsCharactersBlock characters(&taxa, nullptr);
        NxsDataBlock data(&taxa, nullptr);
        Reader reader;
        reader.Add(&taxa);
        reader.Add(&characters);
        reader.Add(&data);
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << argv[1] << "\n";
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        NxsToken token(in);
        reader.Execute(token);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        if (reader.failed || !data.HasMatrix()) {
            std::cerr << "reading failed\n";
            return 1;
        }
        megabytes = static_cast<double>(token.GetFilePosition()) / 1e6;
        seconds.push_back(d.count());
        std::cout << "run " << r + 1 << ": " << d.count() << " s, " << megabytes / d.count()
                  << " MB/s (" << data.GetNTax() << " taxa, " << data.GetNChar()
                  << " characters)\n";
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::cout << "median: " << median << " s, " << megabytes / median << " MB/s for " << megabytes
              << " MB\n";
    return 0;
}
