#include "engine/core/FrameStats.h"

#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

double FrameStats::ThreadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void FrameStats::BeginFrame() {
    frameStart_ = Clock::now();
    frameStartCpu_ = ThreadCpuMs();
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
    AddFrame(std::chrono::duration<double, std::milli>(last_ - frameStart_).count(), drawn,
             ThreadCpuMs() - frameStartCpu_);
}

void FrameStats::AddFrame(double ms, bool drawn, double cpuMs) {
    frameMs_.push_back(static_cast<float>(ms));
    frameCpuMs_.push_back(static_cast<float>(cpuMs < 0 ? ms : cpuMs));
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
        std::vector<float> cpu = frameCpuMs_;
        for (float ms : cpu) {
            s.maxCpuMs = std::max(s.maxCpuMs, double(ms));
            if (ms > 1000.0 / 60.0) ++s.over16CpuMs;
        }
        const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(0.99 * double(cpu.size())))) - 1;
        std::nth_element(cpu.begin(), cpu.begin() + std::ptrdiff_t(rank), cpu.end());
        s.p99CpuMs = cpu[rank];
        std::vector<std::int64_t> order(frameMs_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::int64_t(i);
        const std::size_t kept = std::min(kSlowestKept, order.size());
        std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(kept), order.end(),
                          [&](std::int64_t a, std::int64_t b) { return frameMs_[std::size_t(a)] > frameMs_[std::size_t(b)]; });
        for (std::size_t i = 0; i < kept; ++i) s.slowest.emplace_back(order[i], frameMs_[std::size_t(order[i])]);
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
    std::string slowest;
    for (const auto& [index, ms] : s.slowest)
        slowest += fmt::format("{}[{}, {:.3f}]", slowest.empty() ? "" : ", ", index, ms);
    return fmt::format(
        "{{\"frames\": {}, \"p50_ms\": {:.3f}, \"p99_ms\": {:.3f}, \"max_ms\": {:.3f}, \"over_16ms\": {}, "
        "\"over_33ms\": {}, \"p99_cpu_ms\": {:.3f}, \"max_cpu_ms\": {:.3f}, \"over_16ms_cpu\": {}, \"mean_ms\": {:.3f}, \"frames_drawn\": {}, \"wall_s\": {:.3f}, \"cpu_s\": {:.3f}, "
        "\"cpu_share\": {:.3f}, \"peak_rss_mb\": {:.1f}, \"slowest_frames\": [{}]}}",
        s.frames, s.p50Ms, s.p99Ms, s.maxMs, s.over16Ms, s.over33Ms, s.p99CpuMs, s.maxCpuMs, s.over16CpuMs, s.meanMs, s.framesDrawn, s.wallSeconds,
        s.cpuSeconds, s.cpuShare, s.peakRssMb, slowest);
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
