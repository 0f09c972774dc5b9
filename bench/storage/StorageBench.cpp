// Saving and loading a 500 KB protected file through QFCookie (crash-safe write, backup kept, logs),
// side by side with the bare pipeline on the same bytes: zlib level 6, Base64, AES-256-CBC, Base64,
// all in memory, and the same plus one write, fdatasync and rename of the result (and plus the
// folder's sync, the floor of a save that survives a power cut). Targets: a save's CPU within 1.15x
// of the bare encode's, its wall time within 1.2x of the bare encode + write + fdatasync + rename;
// a load within 1.3x of the bare decode. The syncs' own CPU counts on the saving thread, so the
// durable floor is the fair measure of the save's CPU too.
// The scratch folder is INWARD_BENCH_DIR if set, else the system's temporary folder.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "app/BuildSettings.h"
#include "app/QFCookie.h"

namespace {

using Quillfen::Cookies::QFCookie;

// About 500 KB of level-state JSON: named records with flags, depths and small lists.
const std::string& Json500K() {
    static const std::string json = [] {
        std::string out = "{\"fondos\":[";
        for (int i = 0; out.size() < 500 * 1024; ++i) {
            if (i > 0) out += ",";
            out += "{\"id\":\"escenario_" + std::to_string(i % 170) + "\",\"order\":" + std::to_string(i) +
                   ",\"rotacion\":" + std::to_string((i * 90) % 360) + ",\"botones\":[{\"name\":\"boton_" +
                   std::to_string(i) + "_" + std::to_string(i * 7 % 13) + "\",\"activo\":" +
                   ((i % 3) != 0 ? "true" : "false") + ",\"posZ\":" + std::to_string(0.25 + (i % 8) * 0.21) +
                   "}],\"puertas\":[{\"name\":\"PUERTA_" + std::to_string(i) + "\",\"cerrada\":" +
                   ((i % 2) != 0 ? "true" : "false") + ",\"abriertaPrimeraVez\":false}]}";
        }
        return out + "]}";
    }();
    return json;
}

std::filesystem::path ScratchFolder() {
    const char* env = std::getenv("INWARD_BENCH_DIR");
    std::filesystem::path folder = env != nullptr ? env : std::filesystem::temp_directory_path();
    folder /= "inward-bench-storage";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Unbase64(const std::string& text) {
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    std::size_t size = static_cast<std::size_t>(n);
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() > 1 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

std::string Aes(const std::string& in, bool encrypt) {
    unsigned char key[32];
    const auto pass = BuildSettings::STORAGE_PASSWORD;
    const auto salt = BuildSettings::STORAGE_SALT;
    PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), 2, EVP_sha1(), 32, key);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key,
                      reinterpret_cast<const unsigned char*>(BuildSettings::STORAGE_VECTOR.data()), encrypt ? 1 : 0);
    std::string out(in.size() + 16, '\0');
    int a = 0;
    int b = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &a,
                     reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(a + b));
    return out;
}

std::string BareEncode(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 6);
    z.resize(size);
    return Base64(Aes(Base64(z), true));
}

std::string BareDecode(const std::string& content, std::size_t textSize) {
    const std::string z = Unbase64(Aes(Unbase64(content), false));
    std::string text(textSize, '\0');
    uLongf size = textSize;
    uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(z.data()),
               static_cast<uLong>(z.size()));
    text.resize(size);
    return text;
}

void BM_SaveProtectedFile(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto path = ScratchFolder() / "save.json";
    const std::string& json = Json500K();
    for (auto _ : state) {
        QFCookie::SaveCookieToFile(path, json, true, true, BuildSettings::STORAGE_PASSWORD);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_BareEncode(benchmark::State& state) {
    const std::string& json = Json500K();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BareEncode(json));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

// The floor of a save: the same bytes encoded, written to a temporary file, synced and renamed over
// the file; with syncFolder, also the folder's sync that makes the rename itself durable.
void EncodeWriteSyncRename(benchmark::State& state, bool syncFolder) {
    const auto folder = ScratchFolder();
    const auto path = folder / "bare.json";
    const auto temp = folder / "bare.json.tmp";
    const std::string& json = Json500K();
    for (auto _ : state) {
        const std::string content = BareEncode(json);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
            ::fdatasync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
            state.SkipWithError("the scratch folder cannot be written");
            return;
        }
        if (syncFolder) {
            const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) {
                state.SkipWithError("the scratch folder cannot be synced");
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_BareEncodeWriteSyncRename(benchmark::State& state) { EncodeWriteSyncRename(state, false); }
void BM_BareEncodeWriteSyncRenameSyncFolder(benchmark::State& state) { EncodeWriteSyncRename(state, true); }

void BM_LoadProtectedFile(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto path = ScratchFolder() / "load.json";
    const std::string& json = Json500K();
    QFCookie::SaveCookieToFile(path, json, true, true, BuildSettings::STORAGE_PASSWORD);
    for (auto _ : state) {
        auto text = QFCookie::LoadCookieFromFile(path, true, true, BuildSettings::STORAGE_PASSWORD);
        if (!text || text->size() != json.size()) state.SkipWithError("load gave back another text");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_BareDecode(benchmark::State& state) {
    const std::string& json = Json500K();
    const std::string content = BareEncode(json);
    for (auto _ : state) {
        const std::string text = BareDecode(content, json.size());
        if (text.size() != json.size()) state.SkipWithError("bare decode gave back another text");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

}  // namespace

BENCHMARK(BM_SaveProtectedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEncodeWriteSyncRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEncodeWriteSyncRenameSyncFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProtectedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
