#ifndef LOXA_TESTS_FUZZ_SCRATCH_FOLDER_H
#define LOXA_TESTS_FUZZ_SCRATCH_FOLDER_H

/**
 * @file
 * @brief The one folder in which the fuzzed interpreter may write.
 */

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace loxa::fuzz {

/**
 * @brief A fresh folder under the temporary folder, where every fuzz input runs, and the
 * confinement that keeps the whole process from writing anywhere else.
 *
 * Fuzzed NEXUS files and command lines can name any file to log to, to write to or to
 * replace. Confine() uses Landlock, which the kernel enforces on this process and its
 * children: it may create, write, rename and remove files only beneath this folder, beneath
 * the folders libFuzzer writes (its corpus folders and the folder of its artifacts, both
 * named on its command line) and /dev/null. Reading stays allowed everywhere.
 *
 * Inputs run inside the scratch folder, so Confine() also makes libFuzzer's artifact path
 * absolute. Without one, a finding lands in the scratch folder and is copied into the
 * folder the process started in, where libFuzzer would have written it.
 *
 * A confined process cannot remove its scratch folder: Confine() forks, the child fuzzes,
 * and the parent waits, copies the findings, removes the folder and ends as the child did.
 */
class ScratchFolder {
public:
    /// Makes the folder.
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /**
     * @brief Confines the process as described above, given libFuzzer's arguments, which it
     * may rewrite (an absolute artifact path). Ends the process with status 3 and a message
     * when the kernel cannot confine it, unless LOXA_FUZZ_UNCONFINED=1 is set.
     */
    void Confine(int* argc, char*** argv);

    /**
     * @brief Empties the working folder inside the scratch folder and makes it the current
     * folder, so that no file one input wrote is there for the next.
     */
    void EnterFreshWorkFolder();
    /// Goes back to the folder the process started in.
    void Leave();

    const std::filesystem::path& Path() const { return root; }

private:
    /// The parent's part: waits for @p child, cleans up and ends the process as it ended.
    [[noreturn]] void Supervise(pid_t child);

    std::filesystem::path root;
    std::filesystem::path work;
    std::filesystem::path startFolder;
    /// The rewritten arguments handed back to libFuzzer; they live as long as the process.
    std::vector<std::string> arguments;
    std::vector<char*> argumentPointers;
};

} // namespace loxa::fuzz

#endif
