#include "tests/fuzz/scratch_folder.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace loxa::fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "LOXA fuzz: %s\n", what.c_str());
    std::exit(2);
}

/// The write rights of the Landlock ABI @p abi: everything that changes the file system.
__u64 WriteRights(int abi) {
    __u64 rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                   LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                   LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                   LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                   LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
    if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (abi >= 3) rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    return rights;
}

/// The rights among @p rights that Landlock grants on a file (not a folder).
__u64 FileRights(__u64 rights) {
    __u64 file = LANDLOCK_ACCESS_FS_WRITE_FILE;
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    file |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    return rights & file;
}

/// Allows @p rights beneath @p path in the ruleset @p ruleset.
void Allow(int ruleset, const fs::path& path, __u64 rights) {
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) Fail("cannot open " + path.string() + ": " + std::strerror(errno));
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    if (syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
        Fail("cannot allow writes beneath " + path.string() + ": " + std::strerror(errno));
    close(fd);
}

/// The value of the libFuzzer flag @p name in @p arg ("-name=value"), or null.
const char* FlagValue(const std::string& arg, std::string_view name) {
    if (arg.size() < name.size() + 2 || arg[0] != '-' || arg.compare(1, name.size(), name) != 0 ||
        arg[name.size() + 1] != '=')
        return nullptr;
    return arg.c_str() + name.size() + 2;
}

/// The process that fuzzes, for the supervisor's signal handler, which passes on a Ctrl-C or
/// a termination to it.
pid_t fuzzingProcess = 0;

void PassOn(int signal) {
    if (fuzzingProcess > 0) kill(fuzzingProcess, signal);
}

/// The names libFuzzer gives its findings.
bool IsFinding(const std::string& name) {
    for (const char* kind : {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"})
        if (name.rfind(kind, 0) == 0) return true;
    return false;
}

} // namespace

ScratchFolder::ScratchFolder() : startFolder(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "loxa-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder: " + pattern);
    root = pattern;
    work = root / "work";
}

void ScratchFolder::Confine(int* argc, char*** argv) {
    std::vector<fs::path> writable{root};
    bool hasArtifactPath = false;
    for (int k = 0; k < *argc; ++k) {
        std::string arg = (*argv)[k];
        if (k > 0 && !arg.empty() && arg[0] != '-') {
            std::error_code ec;
            if (fs::is_directory(arg, ec)) writable.push_back(fs::absolute(arg));
        } else if (const char* prefix = FlagValue(arg, "artifact_prefix")) {
            // A prefix is put before the file name as it is: "dir/" names a folder.
            const std::string absolute = fs::absolute(prefix).string();
            const fs::path folder =
                absolute.back() == '/' ? fs::path(absolute) : fs::path(absolute).parent_path();
            fs::create_directories(folder);
            writable.push_back(folder);
            arg = "-artifact_prefix=" + absolute;
            hasArtifactPath = true;
        } else if (const char* path = FlagValue(arg, "exact_artifact_path")) {
            writable.push_back(fs::absolute(path).parent_path());
            arg = "-exact_artifact_path=" + fs::absolute(path).string();
            hasArtifactPath = true;
        } else if (const char* control = FlagValue(arg, "merge_control_file")) {
            writable.push_back(fs::absolute(control).parent_path());
        }
        arguments.push_back(arg);
    }
    // libFuzzer's default, the folder it was started in, would open that whole folder: a
    // finding goes into the scratch folder, from which the supervisor moves it there.
    if (!hasArtifactPath) arguments.push_back("-artifact_prefix=" + root.string() + "/");
    for (std::string& a : arguments) argumentPointers.push_back(a.data());
    argumentPointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = argumentPointers.data();
    // libFuzzer's own temporary files (of a merge) go into the scratch folder too.
    setenv("TMPDIR", root.c_str(), 1);

    // The confined process cannot remove the scratch folder from the temporary folder: this
    // one forks, and the parent waits unconfined to clean up after its child however it ends.
    const pid_t child = fork();
    if (child < 0) Fail(std::string("cannot fork: ") + std::strerror(errno));
    if (child > 0) Supervise(child);

    const int abi = static_cast<int>(
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
    if (abi < 1) {
        const char* unconfined = std::getenv("LOXA_FUZZ_UNCONFINED");
        if (unconfined && std::string_view(unconfined) == "1") return;
        std::fprintf(stderr,
                     "LOXA fuzz: the kernel offers no Landlock (%s), so fuzzed commands could "
                     "write anywhere; not started. LOXA_FUZZ_UNCONFINED=1 runs without it.\n",
                     std::strerror(errno));
        std::exit(3);
    }
    const __u64 rights = WriteRights(abi);
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = rights;
    const int ruleset =
        static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) Fail(std::string("cannot make a Landlock ruleset: ") + std::strerror(errno));
    for (const fs::path& p : writable) Allow(ruleset, p, rights);
    Allow(ruleset, "/dev/null", FileRights(rights));
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_landlock_restrict_self, ruleset, 0) != 0)
        Fail(std::string("cannot confine the process: ") + std::strerror(errno));
    close(ruleset);
}

void ScratchFolder::Supervise(pid_t child) {
    fuzzingProcess = child;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, PassOn);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
        const std::string name = e.path().filename().string();
        if (!IsFinding(name)) continue;
        fs::copy_file(e.path(), startFolder / name, fs::copy_options::overwrite_existing, ec);
        std::fprintf(stderr, "LOXA fuzz: the finding is in %s\n", (startFolder / name).c_str());
    }
    fs::remove_all(root, ec);
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    // _exit: what the child did (leak checks, libFuzzer's statistics) is not done twice.
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

void ScratchFolder::EnterFreshWorkFolder() {
    fs::current_path(root);
    fs::remove_all(work);
    fs::create_directory(work);
    fs::current_path(work);
}

void ScratchFolder::Leave() {
    fs::current_path(startFolder);
}

} // namespace loxa::fuzz
