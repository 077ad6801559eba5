/*
 * Builds the program's start-up text as plain strings and prints nothing itself. Banner() puts the
 * title block first, appends the whole of Notice(), and ends with the start time. Both functions
 * assemble their result in a local stream and share no state, so Notice() can also be used alone.
 */
#include "engine/command/banner.h"

#include <sstream>

#include "engine/command/constants.h"
#include "engine/command/help_text.h"
#include "engine/core/taxon_set.h"
#include "engine/util/time_and_resource_usage.h"
#include "engine/util/version.h"

namespace loxa::engine {

// The line breaks are written by hand inside the literals, so an edit to the wording must wrap the
// lines again. The guide path and MAX_TAXA are streamed in, which keeps the text in step with
// those values.
std::string Notice() {
    std::ostringstream out;
    out << "LOXA measures the phylogenetic signal that an alignment carries for the splits\n"
           "(bipartitions) of its taxa. For each split it counts the alignment positions\n"
           "that support its ingroup or its outgroup and classifies them as binary, noisy\n"
           "outgroup or noisy in- and outgroup positions.\n"
           "\n"
           "References:\n"
           "  1. The LOXA user guide: the analyses, how to read the split support table,\n"
           "     and every command with its options:\n"
           "     "
        << UserGuidePath()
        << "\n"
           "  2. The command reference at the prompt: \"help\" lists the commands, \"help\n"
           "     COMMAND\" shows the options of one.\n"
           "\n"
           "This is a test version. It analyses data sets of at most "
        << MAX_TAXA
        << " taxa.\n"
           "LOXA is provided as it is, without warranty of any kind. You may use it for\n"
           "research and teaching; please cite it when you publish results obtained with it.\n";
    return out.str();
}

std::string Banner() {
    std::ostringstream out;
    out << "\n\n"
        << "                       Welcome to\n"
        << "             " << PROGRAMNAME << " (Quentara),\n"
        << "                     version " << VERSION << "\n"
        << "                          by\n"
        << "                 the LOXA development team\n"
        << "\n";
    // Notice() ends with a line end, so the start time begins on a line of its own.
    out << Notice() << "Program started " << ProgramStartedAt_TimeDateString() << ".\n";
    return out.str();
}

} // namespace loxa::engine
