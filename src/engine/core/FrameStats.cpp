#include "engine/core/FrameStats.h"

#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

void FrameStats::BeginFrame() {
    frameStart_ = Clock::now();
    if (!started_) {
        started_ = true;
        first_ = frameStart_;
        cpuAtFirst_ = ProcessCpuSeconds();
    }
}

void FrameStats::EndFrame(bool drawn) {
    if (!started_) return;
    last_ = Clock::now();
    cpuAtLast_ = ProcessCpuSeconds();
    AddFrame(std::chrono::duration<double, std::milli>(last_ - frameStart_).count(), drawn);
}

void FrameStats::AddFrame(double ms, bool drawn) {
    frameMs_.push_back(static_cast<float>(ms));
    if (drawn) ++drawn_;
}

double FrameStats::Percentile(double percent) const {
    if (frameMs_.empty()) return 0.0;
    std::vector<float> sorted = frameMs_;
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * double(sorted.size()));
    const auto index = static_cast<std::size_t>(std::max(1.0, rank)) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(index), sorted.end());
    return sorted[index];
}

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
            if (ms > 1000.0 / 60.0) ++s.over16Ms;
            if (ms > 2000.0 / 60.0) ++s.over33Ms;
        }
        s.meanMs = sum / double(frameMs_.size());
    }
    if (started_) {
        s.wallSeconds = std::chrono::duration<double>(last_ - first_).count();
        s.cpuSeconds = cpuAtLast_ - cpuAtFirst_;
        s.cpuShare = s.wallSeconds > 0 ? s.cpuSeconds / s.wallSeconds : 0.0;
    }
    s.peakRssMb = PeakRssMb();
    return s;
}

std::string FrameStats::ToJson() const {
    const Summary s = Summarise();
    return fmt::format(
        "{{\"frames\": {}, \"p50_ms\": {:.3f}, \"p99_ms\": {:.3f}, \"max_ms\": {:.3f}, \"over_16ms\": {}, "
        "\"over_33ms\": {}, \"mean_ms\": {:.3f}, \"frames_drawn\": {}, \"wall_s\": {:.3f}, \"cpu_s\": {:.3f}, "
        "\"cpu_share\": {:.3f}, \"peak_rss_mb\": {:.1f}}}",
        s.frames, s.p50Ms, s.p99Ms, s.maxMs, s.over16Ms, s.over33Ms, s.meanMs, s.framesDrawn, s.wallSeconds,
        s.cpuSeconds, s.cpuShare, s.peakRssMb);
}

bool FrameStats::Write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson() << "\n";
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
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace engine
