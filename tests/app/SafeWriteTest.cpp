// Crash-safe saves: a write that fails half-way, the backup copy, and the loaders' use of it.
#include <csignal>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include "StorageTestSupport.h"
#include "app/BuildSettings.h"
#include "app/DataFiles.h"
#include "app/FilesUtils.h"
#include "app/QFCookie.h"
#include "app/SafeFileWriter.h"
#include "app/StorageError.h"

using Quillfen::StorageError;
using Quillfen::Cookies::QFCookie;
using Quillfen::Files::SafeFileWriter;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::ScratchDir;
using storage_test::WriteFile;

namespace {

// Watches the fsyncs of folders while a test holds it: for each, whether the watched file already
// held the awaited bytes, that is whether the folder was synced after the rename.
struct FolderSyncWatch {
    std::mutex mutex;
    bool active = false;
    std::filesystem::path file;
    std::string awaited;
    std::vector<bool> syncsAfterTheRename;

    static FolderSyncWatch& Get() {
        static FolderSyncWatch watch;
        return watch;
    }
    void Start(const std::filesystem::path& path, const std::string& bytes) {
        const std::lock_guard lock(mutex);
        active = true;
        file = path;
        awaited = bytes;
        syncsAfterTheRename.clear();
    }
    std::vector<bool> Stop() {
        const std::lock_guard lock(mutex);
        active = false;
        return syncsAfterTheRename;
    }
};

}  // namespace

// Stands in for the C library's fsync in this test program, then calls it.
extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    auto& watch = FolderSyncWatch::Get();
    {
        const std::lock_guard lock(watch.mutex);
        struct stat st {};
        if (watch.active && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::error_code ec;
            const bool renamed = std::filesystem::exists(watch.file, ec) && ReadFile(watch.file) == watch.awaited;
            watch.syncsAfterTheRename.push_back(renamed);
        }
    }
    return real(fd);
}

namespace {

// Caps the size of any file this process writes, so that a write stops half-way as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

std::string Progress(int balls) {
    std::string text = "{\"balls\":" + std::to_string(balls) + ",\"_osKeys\":[";
    for (int i = 0; i < 400; ++i) text += (i ? ",\"" : "\"") + std::to_string(i * 31337 + balls) + "\"";
    return text + "]}";
}

void Save(const std::filesystem::path& path, const std::string& text) { DataFiles::Save(path, text); }

std::optional<std::string> Load(const std::filesystem::path& path) {
    return QFCookie::LoadCookieFromFile(path, true, true, BuildSettings::STORAGE_PASSWORD);
}

}  // namespace

TEST(SafeWrite, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    ScratchDir dir;
    const auto path = dir / "dataugd.json";
    Save(path, "{\"balls\":1}");
    const std::string before = ReadFile(path);
    const std::string big(20000, 'x');
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(SafeFileWriter::Write(path, big), StorageError);
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"dataugd.json"}) << "no temporary file is left behind";
}

TEST(SafeWrite, TemporaryFilesLeftByACutSaveAreCleanedUp) {
    ScratchDir dir;
    WriteFile(dir / ".datau.json.tmp.AbC123", "half a save");
    WriteFile(dir / ".dataf.json.tmp.XyZ789", "another file's");
    Save(dir / "datau.json", "{}");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".dataf.json.tmp.XyZ789", "datau.json"}));
}

TEST(SafeWrite, TheCurrentGoodFileBecomesTheBackup) {
    ScratchDir dir;
    const auto path = dir / "datap.json";
    Save(path, Progress(1));
    EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::BackupPath(path)));
    Save(path, Progress(2));
    EXPECT_EQ(Load(path), Progress(2));
    EXPECT_EQ(Load(SafeFileWriter::BackupPath(path)), Progress(1));
    Save(path, Progress(3));
    EXPECT_EQ(Load(SafeFileWriter::BackupPath(path)), Progress(2));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"datap.json", "datap.json.bak"}));
}

TEST(SafeWrite, ADamagedFileNeverReplacesAGoodBackup) {
    ScratchDir dir;
    const auto path = dir / "dataf.json";
    Save(path, Progress(1));
    Save(path, Progress(2));
    const std::string goodBackup = ReadFile(SafeFileWriter::BackupPath(path));
    const std::string damaged[] = {"", ReadFile(path).substr(0, 100), "garbage"};
    for (const auto& bad : damaged) {
        SCOPED_TRACE(bad.size());
        WriteFile(path, bad);
        Save(path, Progress(3));
        EXPECT_EQ(ReadFile(SafeFileWriter::BackupPath(path)), goodBackup);
        EXPECT_EQ(Load(path), Progress(3));
    }
}

TEST(SafeWrite, AFileChangedSinceOurWriteIsJudgedAgain) {
    ScratchDir dir;
    const auto path = dir / "dataf.json";
    Save(path, Progress(1));
    Save(path, Progress(2));
    const std::string goodBackup = ReadFile(SafeFileWriter::BackupPath(path));
    // Same size as the file we wrote, other bytes: it must not pass as the file we know.
    std::string spoiled = ReadFile(path);
    spoiled[spoiled.size() / 2] = spoiled[spoiled.size() / 2] == 'Q' ? 'R' : 'Q';
    WriteFile(path, spoiled);
    Save(path, Progress(3));
    EXPECT_EQ(ReadFile(SafeFileWriter::BackupPath(path)), goodBackup);
}

TEST(SafeWrite, LoaderRecoversFromTheBackupWhenTheFileIsDamagedOrMissing) {
    ScratchDir dir;
    const auto path = dir / "dataf.json";
    Save(path, Progress(1));
    Save(path, Progress(2));
    {
        LogCapture log;
        WriteFile(path, ReadFile(path).substr(0, 61));
        EXPECT_EQ(DataFiles::Load(path), Progress(1));
        EXPECT_TRUE(log.Contains("Exception : ")) << log.All();
    }
    // As after a crash between the two renames of a save: only the backup is there.
    std::filesystem::remove(path);
    EXPECT_TRUE(DataFiles::Exists(path));
    EXPECT_EQ(DataFiles::Load(path), Progress(1));
    // A text the caller refuses counts as damage too.
    Save(path, "[not, json");
    EXPECT_EQ(DataFiles::Load(path, [](const std::string& t) {
        if (t.front() != '{') throw StorageError("not an object");
    }), Progress(1));
}

TEST(SafeWrite, ASaveBeyondTheSizeCapIsNotReadAndGivesWayToItsBackup) {
    ScratchDir dir;
    const auto path = dir / "dataugd.json";
    Save(path, Progress(1));
    // A whole, well-formed save, only too large: random text, so that packing it does not shrink it
    // below the cap.
    const std::size_t cap = Quillfen::Files::FilesUtils::MAX_READ_BYTES;
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    std::mt19937 random(7);
    std::string big = "{\"pad\":\"";
    big.reserve(cap + 16);
    while (big.size() < cap) big += kAlphabet[random() % 64];
    big += "\"}";
    Save(path, big);
    ASSERT_GT(std::filesystem::file_size(path), cap);

    LogCapture log;
    EXPECT_EQ(DataFiles::Load(path), Progress(1));
    EXPECT_TRUE(log.Contains("more than the " + std::to_string(cap) + " bytes a file may hold")) << log.All();
    EXPECT_TRUE(std::filesystem::exists(DataFiles::DamagedPath(path))) << "kept aside, not deleted";
}

TEST(SafeWrite, NothingWhenNeitherFileNorBackupReads) {
    ScratchDir dir;
    const auto path = dir / "dataugd.json";
    EXPECT_FALSE(DataFiles::Load(path).has_value());
    WriteFile(path, "garbage");
    WriteFile(DataFiles::BackupPath(path), "more garbage");
    EXPECT_FALSE(DataFiles::Load(path).has_value());
}

TEST(SafeWrite, RemoveDeletesTheBackupSoAResetSaveCannotComeBack) {
    ScratchDir dir;
    const auto path = dir / "dataugd.json";
    Save(path, Progress(1));
    Save(path, Progress(2));
    DataFiles::Remove(path);
    EXPECT_FALSE(DataFiles::Exists(path));
    EXPECT_FALSE(DataFiles::Load(path).has_value());
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SafeWrite, AnUnwritableTargetThrowsAndKeepsTheBackup) {
    ScratchDir dir;
    EXPECT_THROW(Save(dir / "no-folder" / "datau.json", "{}"), StorageError);
    // A folder where the file should be: the rename fails, nothing else is lost.
    std::filesystem::create_directory(dir / "datau.json");
    EXPECT_THROW(Save(dir / "datau.json", "{}"), StorageError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "datau.json"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"datau.json"});
}

// A save is only durable once the folder's entry for the renamed file is on disk.
TEST(SafeWrite, TheFolderIsSyncedAfterTheRename) {
    ScratchDir dir;
    const auto path = dir / "dataugd.json";
    const std::string versions[] = {"{\"balls\":1}", "{\"balls\":2}", "{\"balls\":3}"};
    for (const auto& text : versions) {
        SCOPED_TRACE(text);  // the first save makes the file, the later ones keep a backup
        FolderSyncWatch::Get().Start(path, text);
        SafeFileWriter::Write(path, text);
        const std::vector<bool> syncs = FolderSyncWatch::Get().Stop();
        ASSERT_FALSE(syncs.empty()) << "the folder was never synced";
        EXPECT_TRUE(syncs.back()) << "the folder's last sync came before the rename";
    }
}
