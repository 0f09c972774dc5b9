// Large pictures (the stage's panels) by path, decoded ahead on a worker thread and kept in a bounded
// cache. Load gives the sprite at once (size, pivot and scale come from the file's header and its
// metadata); its pixels follow from the worker, and whoever reads them first (the renderer's upload)
// waits only if the worker is not done. Prefetch starts the decode of a picture wanted soon.
// Without background decoding (headless runs, where nothing draws) a picture is decoded only when
// something reads its pixels. Nothing of the game's state depends on pixels, so a run plays the same
// whenever a decode finishes. The worker sees a file path and gives back a pixel buffer, nothing else.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Sprite.h"

namespace engine {

class PictureStreamer : public EngineSystem {
public:
    static constexpr std::size_t kDefaultCapacity = 10;

    struct Stats {
        std::int64_t loads = 0;          // Load calls
        std::int64_t hits = 0;           // of them, found in the cache
        std::int64_t workerDecodes = 0;  // decodes done on the worker
        std::int64_t mainDecodes = 0;    // decodes the main thread did itself (nothing ahead)
        std::int64_t mainWaits = 0;      // times the main thread waited for the worker
        std::int64_t evictions = 0;
    };

    explicit PictureStreamer(Engine& engine);
    ~PictureStreamer() override;

    // Pictures the cache keeps: the ones in use plus those kept ahead. Pictures in use are never
    // dropped, so the cache holds more while more are in use.
    void setCapacity(std::size_t pictures);
    std::size_t capacity() const { return capacity_; }
    // On: a worker thread decodes every picture as soon as it is asked for (the window host turns it
    // on). Off: pictures are decoded when their pixels are first read.
    void setBackgroundDecoding(bool on);
    bool backgroundDecoding() const { return worker_.joinable(); }

    // The sprite of a picture resource ("Escenarios/x"); null (logged once) when there is none.
    std::shared_ptr<Sprite> Load(const std::string& path);
    // How a picture asked for ahead will first show. Whole: at its size or larger (its GPU copy goes up
    // whole). Small: far smaller than it is (only its coarse levels go up ahead).
    enum class Ahead { Whole, Small };
    // Asks for a picture that will be needed soon, so that it is decoded by then.
    void Prefetch(const std::string& path, Ahead ahead = Ahead::Whole);
    bool Cached(const std::string& path) const;
    std::size_t cachedCount() const { return entries_.size(); }
    // Blocks until the worker has nothing queued (tests, benchmarks).
    void WaitIdle();
    Stats stats() const;
    // The cached pictures, most recently asked for last (the renderer uploads them ahead).
    std::vector<std::shared_ptr<Texture>> CachedTextures() const;

    class Job;

private:
    struct Entry {
        std::string path;
        std::shared_ptr<Sprite> sprite;
        std::shared_ptr<Job> job;
        std::uint64_t lastUse = 0;
    };
    Entry* Find(const std::string& path);
    Entry* Add(const std::string& path, Ahead ahead);
    void Trim();
    void Enqueue(const std::shared_ptr<Job>& job);
    void WorkerLoop();
    void StopWorker();

    std::vector<Entry> entries_;
    std::size_t capacity_ = kDefaultCapacity;
    std::uint64_t useClock_ = 0;
    std::unordered_set<std::string> reportedMissing_;
    Stats stats_;

    // Shared with the worker: the queue and the counters it bumps.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake, idle;
        std::deque<std::shared_ptr<Job>> queue;
        bool busy = false;
        bool stop = false;
        bool running = false;  // a worker takes the queue
        std::atomic<std::int64_t> workerDecodes{0}, mainDecodes{0}, mainWaits{0};
    };
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace engine
