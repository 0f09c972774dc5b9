/*
 * Makes spoken Ogg files from subtitle texts with external speech tools. Jobs lists the takes to
 * record, and Build shares them among worker threads. A worker looks for a WAV in the cache under
 * the name from KeyOf, calls Synthesise if there is none, then encodes the WAV and hands it to the
 * sink. The expensive synthesis is therefore skipped for unchanged texts, while the Ogg encoding
 * runs every time.
 */
#include "VoiceBuilder.h"

#include "OggWriter.h"
#include "Rng.h"

#include <fmt/format.h>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <atomic>
#include <optional>
#include <fstream>
#include <sstream>
#include <thread>

// posix_spawnp takes the environment explicitly; passing this one lets the tools inherit PATH and
// the other variables.
extern char** environ;

namespace inward::assetgen {
namespace {

// Bump when the synthesis chain changes, so cached takes are made again.
constexpr const char* kChainVersion = "voice-chain-3";

// The numbers go into the festival expression; the espeak values are strings because they are
// passed unchanged as command arguments.
struct TakeStyle {
    double rate;       // HTS speech rate: below 1 is slower
    double halfTones;  // pitch shift of the HTS voice
    const char* espeakSpeed;
    const char* espeakPitch;
};

TakeStyle StyleOf(int take) {
    // A calm, slightly low narrator; the second take is slower and lower still.
    return take == 1 ? TakeStyle{0.9, -0.5, "140", "40"} : TakeStyle{0.83, -1.5, "128", "34"};
}

std::optional<Audio> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return OggWriter::Decode(bytes);
}

}  // namespace

int VoiceBuilder::TakesOf(int line) { return (line >= 5 && line <= 9) || line == 26 ? 2 : 1; }

std::vector<VoiceJob> VoiceBuilder::Jobs(const std::map<int, std::string>& subtitles) {
    std::vector<VoiceJob> jobs;
    for (int line = 1; line <= kLines; ++line) {
        const auto it = subtitles.find(line);
        if (it == subtitles.end() || it->second.find_first_not_of(" \t\r\n") == std::string::npos) {
            spdlog::warn("assetgen: no English text for subtitle_{}, voice line {} skipped", line, line);
            continue;
        }
        for (int take = 1; take <= TakesOf(line); ++take) {
            jobs.push_back({line, take, it->second});
        }
    }
    return jobs;
}

// Names the cached WAV. A new text, rate or pitch gives a new key and so a new synthesis. The
// espeak and sox settings are not part of it, so changing those calls for a new kChainVersion.
std::string VoiceBuilder::KeyOf(const VoiceJob& job) {
    const auto style = StyleOf(job.take);
    const std::string all = fmt::format("{}|{}|{}|{}|{}", kChainVersion, job.take, style.rate, style.halfTones, job.text);
    return fmt::format("{:016x}", HashText(all));
}

VoiceBuilder::VoiceBuilder(std::filesystem::path cacheDir, int jobs) : cache_(std::move(cacheDir)), jobs_(jobs) {}

// Runs a program found on PATH and waits for it. No shell is involved, so texts and paths need no
// quoting. True means a normal exit with status 0; death by a signal counts as failure.
bool VoiceBuilder::Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument array must end with a null pointer. The other entries point into argv, which
    // outlives the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keep the build log readable: the tools' chatter goes nowhere.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool VoiceBuilder::Synthesise(const VoiceJob& job, const std::filesystem::path& wav) {
    const auto key = KeyOf(job);
    const auto work = cache_ / "work";
    std::error_code ec;
    // Also creates cache_ itself, where the finished WAV goes.
    std::filesystem::create_directories(work, ec);
    const auto text = work / (key + ".txt");
    const auto raw = work / (key + ".raw.wav");
    {
        // The inner block closes the file, so the text is on disk before the synthesiser reads it.
        std::ofstream out(text, std::ios::binary);
        out << job.text << "\n";
    }
    const auto style = StyleOf(job.take);
    // For take 1 this appends (list "-r" 0.9) and (list "-fm" -0.5) to the voice's parameters, so
    // the expression that selects the voice has to run before it.
    const std::string params = fmt::format(
        "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" {}) (list \"-fm\" {}))))", style.rate,
        style.halfTones);
    bool ok = Run({"text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-eval", params, "-o", raw.string(), text.string()});
    if (!ok) {
        spdlog::warn("assetgen: festival failed on voice {}_{}, using espeak-ng", job.line, job.take);
        // Writes to the same raw file as festival, so the later steps need not know which tool
        // spoke.
        ok = Run({"espeak-ng", "-v", "en-us", "-s", style.espeakSpeed, "-p", style.espeakPitch, "-f", text.string(), "-w",
                  raw.string()});
    }
    if (!ok) {
        spdlog::error("assetgen: no speech synthesiser could make voice {}_{}", job.line, job.take);
        return false;
    }
    // Room reverb and level; -R and -D keep sox repeatable (no random dither).
    const auto tmp = wav.string() + ".part.wav";
    // The effects run in the order given: low rumble is cut, reverb added, the peak normalised to
    // -3 dB, then 0.05 s of silence put before and 0.35 s after. The temporary name still ends in
    // .wav, from which sox picks the output format.
    ok = Run({"sox", "-R", "-D", raw.string(), "-r", "44100", "-c", "1", "-b", "16", tmp, "highpass", "70", "reverb", "22",
              "50", "55", "gain", "-n", "-3", "pad", "0.05", "0.35"});
    if (!ok) {
        spdlog::warn("assetgen: sox failed on voice {}_{}, keeping it dry", job.line, job.take);
        std::filesystem::copy_file(raw, tmp, std::filesystem::copy_options::overwrite_existing, ec);
        ok = !ec;
    }
    if (ok) {
        // The final name appears only once the file is complete, because Build treats an existing
        // WAV as finished.
        std::filesystem::rename(tmp, wav, ec);
        ok = !ec;
    }
    // ok is already settled, so a failed cleanup does not change the result.
    std::filesystem::remove(text, ec);
    std::filesystem::remove(raw, ec);
    return ok;
}

// Returns the number of jobs that failed; one failure does not stop the rest.
int VoiceBuilder::Build(const std::vector<VoiceJob>& jobs, AssetSink& sink) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    const auto worker = [&] {
        // The atomic increment gives each index to exactly one worker, and a worker ends when its
        // index passes the last job.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const auto& job = jobs[i];
            const auto wav = cache_ / (KeyOf(job) + ".wav");
            if (!std::filesystem::exists(wav) && !Synthesise(job, wav)) {
                ++failures;
                continue;
            }
            auto audio = ReadWav(wav);
            if (!audio || audio->Frames() == 0) {
                spdlog::error("assetgen: voice {}_{} could not be read back", job.line, job.take);
                ++failures;
                continue;
            }
            const auto ogg = OggWriter::Encode(*audio, 0.5);
            if (ogg.empty()) {
                ++failures;
                continue;
            }
            const auto name = fmt::format("Voces/{}_{}", job.line, job.take);
            sink.Write(name, name + ".ogg", ogg);
        }
    };
    std::vector<std::thread> threads;
    // A job count of zero or less still starts one worker.
    for (int t = 0; t < std::max(1, jobs_); ++t) {
        threads.emplace_back(worker);
    }
    // The workers use this function's locals by reference, so all must finish before it returns.
    for (auto& t : threads) {
        t.join();
    }
    return failures.load();
}

}  // namespace inward::assetgen
