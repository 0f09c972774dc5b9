// How long the main thread works on each frame, on the real clock in every host (the headless host's
// virtual clock says nothing about cost): the frame's game logic and drawing, without the sleep that
// paces it. At the end of a run it writes one JSON object with the percentiles, the slow frames, the
// process's CPU time and its peak resident memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FrameStats {
public:
    struct Summary {
        std::int64_t frames = 0;
        double p50Ms = 0, p99Ms = 0, maxMs = 0, meanMs = 0;
        std::int64_t over16Ms = 0;  // frames over 16.7 ms, a 60 Hz display's budget
        std::int64_t over33Ms = 0;
        // The same in the main thread's own CPU time: work, not time spent waiting for a core
        // (which a busy machine adds to the real clock).
        double p99CpuMs = 0, maxCpuMs = 0;
        std::int64_t over16CpuMs = 0;
        // Frames that drew a picture (an idle window draws only when something changed).
        std::int64_t framesDrawn = 0;
        double wallSeconds = 0;  // from the first frame's start to the last frame's end
        double cpuSeconds = 0;   // user + system time of the whole process over the same span
        double cpuShare = 0;     // cpuSeconds / wallSeconds: 1.0 is one core busy
        double peakRssMb = 0;
        // The slowest frames, slowest first: (index from 0, milliseconds).
        std::vector<std::pair<std::int64_t, double>> slowest;
    };
    static constexpr std::size_t kSlowestKept = 5;

    void BeginFrame();
    // drawn: whether the frame drew a picture.
    void EndFrame(bool drawn = true);
    // Adds a frame measured elsewhere (tests); cpuMs negative: as long as ms.
    void AddFrame(double ms, bool drawn = true, double cpuMs = -1.0);

    Summary Summarise() const;
    // Milliseconds of the given percentile (0 to 100) of the frames so far, nearest rank.
    double Percentile(double percent) const;
    std::string ToJson() const;
    // False (and a log line) when the file cannot be written.
    bool Write(const std::filesystem::path& file) const;

    // Peak resident memory of this process so far, in megabytes.
    static double PeakRssMb();
    // User + system CPU seconds of this process so far.
    static double ProcessCpuSeconds();

private:
    using Clock = std::chrono::steady_clock;
    static double ThreadCpuMs();
    std::vector<float> frameMs_;
    std::vector<float> frameCpuMs_;
    double frameStartCpu_ = 0;
    std::int64_t drawn_ = 0;
    Clock::time_point frameStart_{};
    Clock::time_point first_{}, last_{};
    double cpuAtFirst_ = 0, cpuAtLast_ = 0;
    bool started_ = false;
};

}  // namespace engine
