#include "engine/util/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <streambuf>
#include <utility>
#include <vector>

namespace loxa::engine {

/// The stream buffer over the file descriptor, which keeps the error of a failed write.
class OutputFile::Buffer : public std::streambuf {
public:
    explicit Buffer(int param_fd) : fd(param_fd), block(BLOCK) {
        setp(block.data(), block.data() + block.size());
    }
    /// The errno of the write that failed; 0 while none has.
    int Error() const { return error; }

protected:
    int_type overflow(int_type c) override {
        if (!WriteOut()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return WriteOut() ? 0 : -1; }
    /// Text of a block or more goes to the file at once, after what is held, not through
    /// the block.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (static_cast<std::size_t>(n) < block.size()) return std::streambuf::xsputn(s, n);
        if (!WriteOut() || !WriteAll(s, static_cast<std::size_t>(n))) return 0;
        return n;
    }

private:
    static constexpr std::size_t BLOCK = std::size_t{1} << 16;
    static constexpr std::size_t WRITEBACK_STEP = std::size_t{1} << 23;

    bool WriteOut() {
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        setp(block.data(), block.data() + block.size());
        return WriteAll(p, left);
    }

    bool WriteAll(const char* p, std::size_t left) {
        // After a failure nothing more is written: the file would have a hole.
        if (error != 0) return false;
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : EIO;
                return false;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
            written += static_cast<std::size_t>(n);
        }
        StartWriteback();
        return true;
    }

    /// Asks the system to start writing the file to the disk every few megabytes, so that
    /// the final flush of a large file waits for its tail only. Only a hint: where it is not
    /// offered or fails (a pipe, a device), the flush does it all.
    void StartWriteback() {
#ifdef __linux__
        if (written - writebackAt < WRITEBACK_STEP) return;
        // The whole file: pages already on their way are passed over.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        writebackAt = written;
#endif
    }

    int fd;
    int error = 0;
    std::vector<char> block;
    /// Bytes written, and how many had been when the writeback was last asked for.
    std::size_t written = 0;
    std::size_t writebackAt = 0;
};

namespace {

/// Names of descriptors that are already open (/dev/stdout, /dev/fd/3) and devices.
bool IsSystemName(const std::string& name) {
    return name.rfind("/dev/", 0) == 0 || name.rfind("/proc/", 0) == 0;
}

/// A file written as it comes, without a temporary file: a system name, or an existing
/// file that is neither a regular file nor a folder (@p st null when there is none).
bool WritesThroughTo(const std::string& name, const struct stat* st) {
    return IsSystemName(name) || (st && !S_ISREG(st->st_mode) && !S_ISDIR(st->st_mode));
}

/// The folder part of @p path ("." for none) and its last part.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

/**
 * @brief Creates a hidden temporary file next to @p target and returns its descriptor (-1
 * with errno set on failure) and name. Its mode is the usual one for a new file, since
 * the kernel applies the umask to it.
 */
int CreateTemporary(const std::string& target, std::string& temporary) {
    const auto [folder, base] = SplitPath(target);
    // Room for the suffix within the longest file name.
    const std::string stem = folder + "/." + base.substr(0, 200) + ".loxa-";
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem;
        for (int i = 0; i < 8; ++i) candidate += LETTERS[random() % (sizeof LETTERS - 1)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

OutputFile::OutputFile(std::string param_name, Mode mode) : name(std::move(param_name)) {
    Open(mode);
    if (fd < 0) return;
    buffer = std::make_unique<Buffer>(fd);
    stream.rdbuf(buffer.get());
}

OutputFile::~OutputFile() {
    if (fd < 0) return;
    // What is left in the buffer of a committed file still belongs to it.
    if (committed) stream.flush();
    Discard();
}

void OutputFile::Open(Mode mode) {
    target = name;
    struct stat st {};
    const bool found = ::stat(name.c_str(), &st) == 0;
    if (!found && errno != ENOENT) {
        Fail(errno);
        return;
    }
    existed = found;
    if (found && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
        return;
    }
    writesThrough = WritesThroughTo(name, found ? &st : nullptr);
    if (writesThrough) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) Fail(errno);
        committed = true;
        return;
    }
    if (found) {
        // The file a symbolic link points to is written; the link stays.
        struct stat link {};
        if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(name.c_str(), resolved) == nullptr) {
                Fail(errno);
                return;
            }
            target = resolved;
        }
    }
    if (found && mode == Mode::append) {
        fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            Fail(errno);
            Discard();
            return;
        }
        appendedAfter = st.st_size;
        return;
    }
    // A file that may not be written is not replaced either, though its folder allows it.
    if (found && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(errno);
        return;
    }
    fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        Fail(errno);
        return;
    }
    if (found) {
        // The replacing file is made the replaced one's, as far as the system allows: an
        // owner or group that cannot be kept becomes the user's.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const bool grouped =
                ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
        }
        ::fchmod(fd, st.st_mode & 07777);
    }
}

bool OutputFile::IsWrittenThrough(const std::string& name) {
    struct stat st {};
    return WritesThroughTo(name, ::stat(name.c_str(), &st) == 0 ? &st : nullptr);
}

bool OutputFile::IsOpen() const {
    return fd >= 0 && stream.good() && buffer->Error() == 0;
}

bool OutputFile::Fail(int error) {
    if (failure.empty()) failure = std::strerror(error);
    return false;
}

bool OutputFile::Flush() {
    if (fd < 0) return false;
    stream.flush();
    if (buffer->Error() != 0) return Fail(buffer->Error());
    return stream.good();
}

bool OutputFile::Commit() {
    if (fd < 0) return false;
    if (committed) return Flush();
    if (!Flush() || (!temporary.empty() &&
                     (::fsync(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0))) {
        Fail(errno);
        Discard();
        return false;
    }
    temporary.clear();
    committed = true;
    return true;
}

bool OutputFile::Close() {
    if (fd < 0 || !Commit()) return false;
    const bool flushed = Flush();
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return Fail(errno);
    return flushed;
}

void OutputFile::Discard() {
    if (fd < 0) return;
    if (!committed && appendedAfter >= 0) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, appendedAfter);
    }
    ::close(fd);
    fd = -1;
    if (!temporary.empty()) ::unlink(temporary.c_str());
    temporary.clear();
}

bool OutputFile::IsFile(const std::string& other) const {
    struct stat mine {};
    struct stat theirs {};
    return fd >= 0 && ::fstat(fd, &mine) == 0 && S_ISREG(mine.st_mode) &&
           ::stat(other.c_str(), &theirs) == 0 && mine.st_dev == theirs.st_dev &&
           mine.st_ino == theirs.st_ino;
}

} // namespace loxa::engine
