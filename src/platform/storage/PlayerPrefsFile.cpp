/*
 * Does the raw file work: reading a whole file, creating directories and replacing a file
 * atomically. WriteAtomically fills and syncs a temporary file, keeps the old target as the
 * backup, then renames the temporary over the target, so a reader finds either the old content or
 * the new. Failures come back as false or no value, with the reason in error.
 */
#include "platform/storage/PlayerPrefsFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Toffola::Platform {

namespace {

// Call it straight after the failing call, while errno still belongs to that call.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Closes the descriptor when the scope ends, whatever path leaves it.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteFully(int fd, std::string_view bytes) {
    // One write may take only part of the bytes: if 8000 of 10000 go out, the loop goes on with
    // the remaining 2000.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Syncing the directory makes the rename itself last through a power cut. A failure here is not
// reported, as the new file is already in place.
void SyncDirectory(const std::filesystem::path& dir) {
    FileDescriptor d{::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

}  // namespace

bool PlayerPrefsFile::WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const WriteOptions& options, std::string& error) {
    // A name of its own, so two writers of the same file never write into one temporary file.
    std::string temporary = path.string() + ".tmp-XXXXXX";
    {
        // The temporary shares the target's directory because rename cannot cross file systems.
        // mkostemp fills in the X's within the string, so temporary then names the real file.
        FileDescriptor out{::mkostemp(temporary.data(), O_CLOEXEC)};  // created with mode 0600
        if (out.fd < 0) {
            error = ErrnoText("cannot create", temporary);
            return false;
        }
        ::fchmod(out.fd, options.mode);
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on an incomplete file.
        if (!WriteFully(out.fd, bytes) || ::fsync(out.fd) != 0) {
            // Built before unlink, which could change errno.
            error = ErrnoText("cannot write", temporary);
            ::unlink(temporary.c_str());
            return false;
        }
    }
    // The old backup is removed first because link refuses an existing name. Trouble with the
    // backup does not stop the write.
    if (options.backup && ::access(path.c_str(), F_OK) == 0) {
        ::unlink(options.backup->c_str());
        // The link is a second name for the old file. The rename below gives only the primary name
        // to the new file, so the backup keeps the old bytes.
        if (::link(path.c_str(), options.backup->c_str()) != 0) {
            // A file system without hard links: a copy does the same job, only slower.
            std::error_code ec;
            std::filesystem::copy_file(path, *options.backup,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    if (options.beforeRename) options.beforeRename();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

std::optional<std::string> PlayerPrefsFile::ReadAll(const std::filesystem::path& path,
                                                    std::string& error) {
    FileDescriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) {
        // An empty error with no value means that the file does not exist, which callers can tell
        // from a real failure.
        error = errno == ENOENT ? "" : ErrnoText("cannot open", path);
        return std::nullopt;
    }
    std::string data;
    char buffer[8192];
    while (true) {
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", path);
            return std::nullopt;
        }
        // Zero means end of file; an empty file therefore yields an empty string, not a missing
        // value.
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

bool PlayerPrefsFile::EnsureDirectory(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::path partial;
    for (const auto& part : dir) {
        // Grows one component at a time: /a/b tries /, /a and /a/b. Existing levels answer EEXIST
        // and are passed over; new ones are open to their owner only.
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = ErrnoText("cannot create directory", partial);
            return false;
        }
    }
    return true;
}

}  // namespace Toffola::Platform
