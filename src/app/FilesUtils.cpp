/*
 * Reads whole files into memory under a size limit and hands data to SafeFileWriter for writing.
 * ReadAll does the reading for both the byte load and the checksum, and reports each failure by
 * throwing StorageError. The three other methods catch what is thrown, log it and return nothing
 * or false.
 */
#include "app/FilesUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include "app/QFSecurity.h"
#include "app/SafeFileWriter.h"
#include "app/StorageError.h"

namespace Quillfen::Files {
namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Reason(const char* step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

std::string FilesUtils::ReadAll(const std::filesystem::path& path, std::size_t maxBytes) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw StorageError(Reason("cannot open", path, errno));
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0) throw StorageError(Reason("cannot stat", path, errno));
    // On Linux fopen can open a directory for reading, so this is tested apart. EISDIR is passed
    // by hand because fstat succeeded and set no errno.
    if (!S_ISREG(info.st_mode)) throw StorageError(Reason("not a regular file:", path, EISDIR));
    const auto TooLarge = [&](std::uintmax_t size) {
        return StorageError(path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                            std::to_string(maxBytes) + " bytes a file may hold; it is not read");
    };
    // Tested before the buffer is allocated; a file of exactly maxBytes passes.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw TooLarge(static_cast<std::uintmax_t>(info.st_size));
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()) != 0) throw StorageError(Reason("read error on", path, errno));
    // Cuts the zero fill when the file shrank since fstat: of 100 bytes expected and 60 read, 60
    // stay.
    bytes.resize(got);
    // A file that grew since fstat: take the rest too.
    char chunk[4096];
    std::size_t more = 0;
    while ((more = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.append(chunk, more);
        // Tested per chunk, so a growing file overshoots the limit by at most 4096 bytes.
        if (bytes.size() > maxBytes) throw TooLarge(bytes.size());
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    if (std::ferror(file.get()) != 0) throw StorageError(Reason("read error on", path, errno));
    return bytes;
}

std::optional<std::vector<std::uint8_t>> FilesUtils::LoadBytesFromFile(const std::filesystem::path& path) {
    try {
        const std::string bytes = ReadAll(path, MAX_PICTURE_BYTES);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        spdlog::error("[ LoadBytesFromFile ] EXCEPTION -> {}", e.what());
        return std::nullopt;
    }
}

bool FilesUtils::SaveBytesToFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
    try {
        SafeFileWriter::Write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        return true;
    } catch (const std::exception& e) {
        spdlog::error("[ SaveBytesToFile ] EXCEPTION -> {}", e.what());
        return false;
    }
}

std::optional<std::string> FilesUtils::GetCheckSumFromFile(const std::filesystem::path& path) {
    try {
        // Uses the default limit, so a picture over 16 MiB may load yet get no checksum.
        return Security::QFSecurity::Md5Hex(ReadAll(path));
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return std::nullopt;
    }
}

}  // namespace Quillfen::Files
