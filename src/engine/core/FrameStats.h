// How long the main thread works on each frame, on the real clock in every host (the headless host's
// virtual clock says nothing about cost): the frame's game logic and drawing, without the sleep that
// paces it. At the end of a run it writes one JSON object with the percentiles, the slow frames, the
// process's CPU time and its peak resident memory; beside them the named stretches of the run
// (walking, standing: each with its own percentiles) and the figures of each frame's work the hosts
// note (bytes uploaded, milliseconds of a phase), with how many of the slow frames carried them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FrameStats {
public:
    // A named stretch of the run: its own figures, those of the frames drawn apart (a window that
    // draws only on change skips the frames it would draw the same).
    struct Section {
        std::string name;
        std::int64_t frames = 0, framesDrawn = 0;
        double p50Ms = 0, p99Ms = 0, maxMs = 0;
        double p50DrawnMs = 0, p99DrawnMs = 0;
        std::int64_t over16Ms = 0;
    };
    // One figure of the frames' work: its sum, the frames with any of it, how many of the frames
    // slower than the run's 99th percentile carried some, and its mean over every frame and over
    // those slow ones.
    struct Work {
        std::string name;
        double total = 0, max = 0;
        std::int64_t frames = 0, framesOverP99 = 0;
        double mean = 0, meanOverP99 = 0;
    };
    struct SlowFrame {
        std::int64_t index = 0;  // from 0
        double ms = 0, cpuMs = 0;
        std::vector<double> work;  // by the order of Summary::work
    };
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
        // The slowest frames, slowest first.
        std::vector<SlowFrame> slowest;
        std::vector<Section> sections;  // in the order they were first entered
        std::vector<Work> work;         // in the order they were first noted
        std::int64_t framesOverP99 = 0;
    };
    static constexpr std::size_t kSlowestKept = 5;

    void BeginFrame();
    // drawn: whether the frame drew a picture.
    void EndFrame(bool drawn = true);
    // Adds a frame measured elsewhere (tests); cpuMs negative: as long as ms.
    void AddFrame(double ms, bool drawn = true, double cpuMs = -1.0);

    // The frames from the next one on belong to this stretch of the run (empty: to none).
    void setSection(std::string_view name);
    // Adds to a figure of the current frame's work (the frame that ends next).
    void Note(std::string_view work, double value);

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
    std::vector<bool> frameDrawn_;
    // Per frame: the stretch it belongs to (-1: none), and each figure of work by its index.
    std::vector<std::int16_t> frameSection_;
    std::vector<std::vector<float>> frameWork_;
    std::vector<std::string> sectionNames_, workNames_;
    std::vector<float> pendingWork_;
    int section_ = -1;
    double frameStartCpu_ = 0;
    std::int64_t drawn_ = 0;
    Clock::time_point frameStart_{};
    Clock::time_point first_{}, last_{};
    double cpuAtFirst_ = 0, cpuAtLast_ = 0;
    bool started_ = false;
};

}  // namespace engine
