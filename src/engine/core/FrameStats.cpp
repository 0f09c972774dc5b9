/*
 * Collects times, CPU use, section and noted work for each frame, then reduces them to a summary
 * that can be written as JSON. BeginFrame and EndFrame bracket a frame, and EndFrame passes its
 * measurements to AddFrame, which appends one entry to each of several parallel vectors. Those
 * vectors must stay equally long, because the summary uses one frame index for them all. Work and
 * sections noted during a frame are credited to it when AddFrame runs.
 */
#include "engine/core/FrameStats.h"

#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

namespace {

// Nearest rank; 0 for no values.
double NearestRank(std::vector<float> values, double percent) {
    if (values.empty()) return 0.0;
    // The 50th percentile of 5 values has rank ceil(2.5) = 3, hence index 2. A percent of 0 gives
    // rank 0, which is raised to 1 below to keep the index valid.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * double(values.size()));
    const auto index = static_cast<std::size_t>(std::max(1.0, rank)) - 1;
    // Reorders the values, which is why they are taken by copy: the caller's vector must stay in
    // frame order.
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(index), values.end());
    return values[index];
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped. The cast keeps UTF-8 bytes, which would be
        // negative where char is signed and fail the test.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

}  // namespace

// Measures the calling thread alone, so BeginFrame and EndFrame must run on the same thread for
// their difference to mean anything.
double FrameStats::ThreadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void FrameStats::BeginFrame() {
    frameStart_ = Clock::now();
    frameStartCpu_ = ThreadCpuMs();
    // The first frame fixes the origin from which wall time and process CPU time are counted.
    if (!started_) {
        started_ = true;
        first_ = frameStart_;
        cpuAtFirst_ = ProcessCpuSeconds();
    }
}

void FrameStats::EndFrame(bool drawn) {
    // Without a BeginFrame there is no start time to measure from, so the call is ignored.
    if (!started_) return;
    last_ = Clock::now();
    cpuAtLast_ = ProcessCpuSeconds();
    AddFrame(std::chrono::duration<double, std::milli>(last_ - frameStart_).count(), drawn,
             ThreadCpuMs() - frameStartCpu_);
}

void FrameStats::AddFrame(double ms, bool drawn, double cpuMs) {
    frameMs_.push_back(static_cast<float>(ms));
    // A negative cpuMs means that it was not measured; the frame's wall time stands in for it.
    frameCpuMs_.push_back(static_cast<float>(cpuMs < 0 ? ms : cpuMs));
    frameDrawn_.push_back(drawn);
    frameSection_.push_back(static_cast<std::int16_t>(section_));
    // Each figure gets a value every frame, zero included, and its pending sum starts afresh. Work
    // noted between two frames therefore counts for the next one added.
    for (std::size_t w = 0; w < frameWork_.size(); ++w) {
        frameWork_[w].push_back(pendingWork_[w]);
        pendingWork_[w] = 0.0f;
    }
    if (drawn) ++drawn_;
}

void FrameStats::setSection(std::string_view name) {
    if (name.empty()) {
        // Marks frames outside any section; the summary's section loop matches none of them.
        section_ = -1;
        return;
    }
    const auto it = std::find(sectionNames_.begin(), sectionNames_.end(), name);
    // For a new name this is the current size, which is the index that emplace_back gives it
    // below.
    section_ = int(it - sectionNames_.begin());
    if (it == sectionNames_.end()) sectionNames_.emplace_back(name);
}

void FrameStats::Note(std::string_view work, double value) {
    auto it = std::find(workNames_.begin(), workNames_.end(), work);
    if (it == workNames_.end()) {
        // A figure first noted now was none in every frame before.
        workNames_.emplace_back(work);
        // If ten frames are already stored, the figure starts with ten zeros, and AddFrame appends
        // the value for the eleventh.
        frameWork_.emplace_back(frameMs_.size(), 0.0f);
        pendingWork_.push_back(0.0f);
        // Found anew, as emplace_back may have invalidated the iterator.
        it = workNames_.end() - 1;
    }
    // Adds up, so several notes of one figure within a frame become one sum.
    pendingWork_[std::size_t(it - workNames_.begin())] += static_cast<float>(value);
}

double FrameStats::Percentile(double percent) const { return NearestRank(frameMs_, percent); }

FrameStats::Summary FrameStats::Summarise() const {
    Summary s;
    s.frames = std::int64_t(frameMs_.size());
    s.framesDrawn = drawn_;
    if (!frameMs_.empty()) {
        s.p50Ms = Percentile(50);
        s.p99Ms = Percentile(99);
        double sum = 0;
        for (float ms : frameMs_) {
            sum += ms;
            s.maxMs = std::max(s.maxMs, double(ms));
            // The limits are one and two frames at 60 Hz, about 16.67 and 33.33 ms; a frame of 40
            // ms counts in both.
            if (ms > 1000.0 / 60.0) ++s.over16Ms;
            if (ms > 2000.0 / 60.0) ++s.over33Ms;
        }
        s.meanMs = sum / double(frameMs_.size());
        for (float ms : frameCpuMs_) {
            s.maxCpuMs = std::max(s.maxCpuMs, double(ms));
            if (ms > 1000.0 / 60.0) ++s.over16CpuMs;
        }
        s.p99CpuMs = NearestRank(frameCpuMs_, 99);
        std::vector<std::int64_t> order(frameMs_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::int64_t(i);
        const std::size_t kept = std::min(kSlowestKept, order.size());
        // Sorts frame indices rather than times, so each slow frame can still be looked up in the
        // other vectors. Only the first `kept` places are put in order.
        std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(kept), order.end(),
                          [&](std::int64_t a, std::int64_t b) { return frameMs_[std::size_t(a)] > frameMs_[std::size_t(b)]; });
        for (std::size_t i = 0; i < kept; ++i) {
            const auto f = std::size_t(order[i]);
            SlowFrame slow{order[i], frameMs_[f], frameCpuMs_[f], {}};
            for (const auto& values : frameWork_) slow.work.push_back(values[f]);
            s.slowest.push_back(std::move(slow));
        }
        // Strictly above the percentile: of 100 different times the 99th in order is p99, leaving
        // one frame over it. If all times are equal there are none.
        s.framesOverP99 = std::count_if(frameMs_.begin(), frameMs_.end(), [&](float ms) { return ms > s.p99Ms; });
        for (std::size_t w = 0; w < workNames_.size(); ++w) {
            Work work{workNames_[w]};
            double slowSum = 0;
            for (std::size_t f = 0; f < frameMs_.size(); ++f) {
                const float value = frameWork_[w][f];
                // A zero means that the frame carried none of this work, so it does not count
                // towards work.frames.
                if (value == 0.0f) continue;
                work.total += value;
                work.max = std::max(work.max, double(value));
                ++work.frames;
                if (frameMs_[f] > s.p99Ms) {
                    ++work.framesOverP99;
                    slowSum += value;
                }
            }
            // Averaged over all frames, not just those with the work: a total of 30 in 3 of 100
            // frames gives 0.3.
            work.mean = work.total / double(frameMs_.size());
            // The same average over the slow frames alone; set against the mean, it shows whether
            // this work goes along with slow frames.
            work.meanOverP99 = s.framesOverP99 > 0 ? slowSum / double(s.framesOverP99) : 0.0;
            s.work.push_back(std::move(work));
        }
        for (std::size_t n = 0; n < sectionNames_.size(); ++n) {
            Section section{sectionNames_[n]};
            std::vector<float> all, drawn;
            for (std::size_t f = 0; f < frameMs_.size(); ++f) {
                if (frameSection_[f] != std::int16_t(n)) continue;
                all.push_back(frameMs_[f]);
                if (frameDrawn_[f]) drawn.push_back(frameMs_[f]);
                section.maxMs = std::max(section.maxMs, double(frameMs_[f]));
                if (frameMs_[f] > 1000.0 / 60.0) ++section.over16Ms;
            }
            section.frames = std::int64_t(all.size());
            section.framesDrawn = std::int64_t(drawn.size());
            // These are ranked within the section, and the drawn pair leaves out frames that drew
            // nothing; with no drawn frames it is 0.
            section.p50Ms = NearestRank(all, 50);
            section.p99Ms = NearestRank(all, 99);
            section.p50DrawnMs = NearestRank(drawn, 50);
            section.p99DrawnMs = NearestRank(drawn, 99);
            s.sections.push_back(std::move(section));
        }
    }
    // Frames given straight to AddFrame do not set started_, so the wall and CPU totals are then
    // left at their defaults.
    if (started_) {
        s.wallSeconds = std::chrono::duration<double>(last_ - first_).count();
        s.cpuSeconds = cpuAtLast_ - cpuAtFirst_;
        // CPU time covers all the process's threads, so the share can exceed 1.
        s.cpuShare = s.wallSeconds > 0 ? s.cpuSeconds / s.wallSeconds : 0.0;
    }
    s.peakRssMb = PeakRssMb();
    return s;
}

std::string FrameStats::ToJson() const {
    const Summary s = Summarise();
    // Each slow frame: [index, ms, {"cpu_ms": the main thread's CPU, figure: value of the work it carried}].
    std::string slowest;
    for (const auto& frame : s.slowest) {
        std::string carried;
        // frame.work and s.work both follow the order of workNames_, so one index gives the value
        // and its name. Zero figures are left out.
        for (std::size_t w = 0; w < frame.work.size(); ++w)
            if (frame.work[w] != 0.0)
                carried += fmt::format("{}{}: {:.3f}", carried.empty() ? "" : ", ", JsonString(s.work[w].name), frame.work[w]);
        slowest += fmt::format("{}[{}, {:.3f}, {{\"cpu_ms\": {:.3f}{}{}}}]", slowest.empty() ? "" : ", ", frame.index,
                               frame.ms, frame.cpuMs, carried.empty() ? "" : ", ", carried);
    }
    std::string sections;
    for (const auto& c : s.sections)
        sections += fmt::format(
            "{}{}: {{\"frames\": {}, \"frames_drawn\": {}, \"p50_ms\": {:.3f}, \"p99_ms\": {:.3f}, \"max_ms\": {:.3f}, "
            "\"over_16ms\": {}, \"p50_drawn_ms\": {:.3f}, \"p99_drawn_ms\": {:.3f}}}",
            sections.empty() ? "" : ", ", JsonString(c.name), c.frames, c.framesDrawn, c.p50Ms, c.p99Ms, c.maxMs, c.over16Ms,
            c.p50DrawnMs, c.p99DrawnMs);
    std::string work;
    for (const auto& w : s.work)
        work += fmt::format(
            "{}{}: {{\"total\": {:.3f}, \"max\": {:.3f}, \"frames\": {}, \"frames_over_p99\": {}, \"mean\": {:.4f}, "
            "\"mean_over_p99\": {:.4f}}}",
            work.empty() ? "" : ", ", JsonString(w.name), w.total, w.max, w.frames, w.framesOverP99, w.mean, w.meanOverP99);
    return fmt::format(
        "{{\"frames\": {}, \"p50_ms\": {:.3f}, \"p99_ms\": {:.3f}, \"max_ms\": {:.3f}, \"over_16ms\": {}, "
        "\"over_33ms\": {}, \"p99_cpu_ms\": {:.3f}, \"max_cpu_ms\": {:.3f}, \"over_16ms_cpu\": {}, \"mean_ms\": {:.3f}, \"frames_drawn\": {}, \"wall_s\": {:.3f}, \"cpu_s\": {:.3f}, "
        "\"cpu_share\": {:.3f}, \"peak_rss_mb\": {:.1f}, \"slowest_frames\": [{}], \"sections\": {{{}}}, \"work\": {{{}}}, "
        "\"frames_over_p99\": {}}}",
        s.frames, s.p50Ms, s.p99Ms, s.maxMs, s.over16Ms, s.over33Ms, s.p99CpuMs, s.maxCpuMs, s.over16CpuMs, s.meanMs, s.framesDrawn, s.wallSeconds,
        s.cpuSeconds, s.cpuShare, s.peakRssMb, slowest, sections, work, s.framesOverP99);
}

bool FrameStats::Write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson() << "\n";
    // Pushes buffered text out before the check, so that a full disk shows up as a failure. A file
    // that could not be opened is caught by the same check.
    out.flush();
    if (!out) {
        spdlog::error("Frame statistics cannot be written to {}", file.string());
        return false;
    }
    return true;
}

double FrameStats::PeakRssMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double FrameStats::ProcessCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // User and system time together, for the whole process.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace engine
