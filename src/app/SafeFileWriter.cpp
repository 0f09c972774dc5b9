#include "app/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/FilesUtils.h"
#include "app/StorageError.h"

namespace Quillfen::Files {
namespace {

std::string SystemError(const std::string& step, const std::filesystem::path& path, int error) {
    return step + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor and removes the temporary file unless the write got through.
class TempFile {
public:
    explicit TempFile(std::filesystem::path folder, const std::string& name) {
        std::string pattern = (folder / ("." + name + ".tmp.XXXXXX")).string();
        fd_ = mkstemp(pattern.data());
        if (fd_ < 0) throw StorageError(SystemError("cannot create a temporary file in", folder, errno));
        path_ = pattern;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }

    void WriteAll(std::string_view bytes) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw StorageError(SystemError("write failed on", path_, errno));
            }
            if (n == 0) throw StorageError(SystemError("write made no progress on", path_, EIO));
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }

    void SyncAndClose() {
        // Data and size are what a reader needs; the other metadata may wait.
        if (::fdatasync(fd_) != 0) throw StorageError(SystemError("fdatasync failed on", path_, errno));
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw StorageError(SystemError("close failed on", path_, errno));
    }

    void Keep() { kept_ = true; }
    const std::filesystem::path& path() const { return path_; }

private:
    int fd_ = -1;
    bool kept_ = false;
    std::filesystem::path path_;
};

bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    try {
        out = FilesUtils::ReadAll(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The bytes of the files this process wrote or loaded and accepted. Judging the file about to be
// replaced would otherwise mean decoding (and parsing) it on every save; comparing it with the bytes
// kept is exact and cheaper than hashing both.
class KnownGoodFiles {
public:
    void Remember(const std::filesystem::path& path, std::string_view bytes) {
        const std::lock_guard lock(mutex_);
        files_[Key(path)].assign(bytes);
    }
    bool IsKnown(const std::filesystem::path& path, std::string_view bytes) const {
        const std::lock_guard lock(mutex_);
        const auto it = files_.find(Key(path));
        return it != files_.end() && it->second == bytes;
    }

private:
    static std::string Key(const std::filesystem::path& path) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        return (ec ? path : absolute).lexically_normal().string();
    }

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> files_;
};

KnownGoodFiles& Known() {
    static KnownGoodFiles known;
    return known;
}

// Temporary files of this name left by a save that a crash cut short. Only a crash leaves them, so
// looking once per file and run is enough.
void RemoveStaleTemps(const std::filesystem::path& folder, const std::string& name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> done;
    {
        const std::lock_guard lock(mutex);
        if (!done.insert((folder / name).lexically_normal().string()).second) return;
    }
    const std::string prefix = "." + name + ".tmp.";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

// The rename is only durable once the folder's entry is on disk: without this a power cut can bring
// back the old name after the game said it saved.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw StorageError(SystemError("cannot open folder", folder, errno));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) throw StorageError(SystemError("fsync failed on folder", folder, error));
}

// The current file becomes the backup through a second hard link, so the file itself never goes
// missing; where hard links are not to be had, a rename leaves only the backup for a moment, and
// the loaders try the backup when the file is missing.
void KeepAsBackup(const std::filesystem::path& path) {
    const std::filesystem::path backup = SafeFileWriter::BackupPath(path);
    std::filesystem::path link = backup;
    link += ".tmp";
    ::unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) == 0) {
        if (::rename(link.c_str(), backup.c_str()) == 0) return;
        const int error = errno;
        ::unlink(link.c_str());
        throw StorageError(SystemError("cannot keep the backup of", path, error));
    }
    if (::rename(path.c_str(), backup.c_str()) != 0) {
        throw StorageError(SystemError("cannot keep the backup of", path, errno));
    }
}

}  // namespace

std::filesystem::path SafeFileWriter::BackupPath(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

void SafeFileWriter::Write(const std::filesystem::path& path, std::string_view bytes, const IsGood& isGood,
                           Backup backup) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    TempFile temp(folder, path.filename().string());
    temp.WriteAll(bytes);
    temp.SyncAndClose();

    // The current file becomes the backup only if it is good; otherwise the older backup stays.
    std::error_code ec;
    if (backup == Backup::CurrentIfGood && std::filesystem::is_regular_file(path, ec)) {
        std::string current;
        const bool readable = ReadWhole(path, current);
        const bool good =
            readable && !current.empty() && (Known().IsKnown(path, current) || !isGood || isGood(current));
        if (good) {
            KeepAsBackup(path);
        } else {
            spdlog::warn("{} is damaged; it is replaced and not kept as the backup", path.string());
        }
    }
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        throw StorageError(SystemError("cannot move the new file to", path, errno));
    }
    temp.Keep();
    SyncFolder(folder);
    Known().Remember(path, bytes);
    RemoveStaleTemps(folder, path.filename().string());
}

void SafeFileWriter::MarkGood(const std::filesystem::path& path) {
    std::string current;
    if (ReadWhole(path, current) && !current.empty()) Known().Remember(path, current);
}

}  // namespace Quillfen::Files
