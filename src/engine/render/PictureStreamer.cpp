#include "engine/render/PictureStreamer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Each level half the last (a 2x2 box, edges clamped), down to 1x1.
std::vector<std::vector<std::uint8_t>> MipLevels(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<std::vector<std::uint8_t>> levels;
    levels.reserve(32);  // more than any int size halves to 1: `from` stays valid
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height) * 4) return levels;
    const std::vector<std::uint8_t>* from = &pixels;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t> level(std::size_t(nw) * std::size_t(nh) * 4);
        const std::uint8_t* src = from->data();
        for (int y = 0; y < nh; ++y) {
            const std::size_t r0 = std::size_t(std::min(2 * y, h - 1)) * std::size_t(w) * 4;
            const std::size_t r1 = std::size_t(std::min(2 * y + 1, h - 1)) * std::size_t(w) * 4;
            std::uint8_t* out = level.data() + std::size_t(y) * std::size_t(nw) * 4;
            for (int x = 0; x < nw; ++x) {
                const std::size_t c0 = std::size_t(std::min(2 * x, w - 1)) * 4;
                const std::size_t c1 = std::size_t(std::min(2 * x + 1, w - 1)) * 4;
                for (int c = 0; c < 4; ++c)
                    out[std::size_t(x) * 4 + std::size_t(c)] = std::uint8_t(
                        (src[r0 + c0 + c] + src[r0 + c1 + c] + src[r1 + c0 + c] + src[r1 + c1 + c] + 2) / 4);
            }
        }
        levels.push_back(std::move(level));
        from = &levels.back();
        w = nw;
        h = nh;
    }
    return levels;
}

}  // namespace

// One picture's decode. The worker fills it once; after the texture let its copy go, the renderer
// asks the worker for it again (Request), and a read nobody asked for ahead decodes on the reader's thread.
class PictureStreamer::Job : public PixelSource, public std::enable_shared_from_this<PictureStreamer::Job> {
public:
    Job(std::filesystem::path file, std::shared_ptr<Shared> shared) : file_(std::move(file)), shared_(std::move(shared)) {}

    bool ready() const override {
        const std::lock_guard lock(mutex_);
        return state_ == State::Done;
    }

    std::vector<std::uint8_t> Take() override {
        std::unique_lock lock(mutex_);
        if (state_ == State::Decoding) {
            ++shared_->mainWaits;
            done_.wait(lock, [&] { return state_ != State::Decoding; });
        }
        if (state_ == State::Done) {
            state_ = State::Taken;
            return std::move(pixels_);
        }
        // Not started (or taken before): no waiting behind the queue, decode it here, levels too.
        state_ = State::Taken;
        lock.unlock();
        ++shared_->mainDecodes;
        int w = 0, h = 0;
        auto pixels = ImageFile::DecodePixels(file_, w, h);
        auto mips = MipLevels(pixels, w, h);
        lock.lock();
        mips_ = std::move(mips);
        return pixels;
    }

    std::vector<std::vector<std::uint8_t>> TakeMipLevels() override {
        const std::lock_guard lock(mutex_);
        return std::move(mips_);
    }

    // The renderer wants the pixels again (the picture is drawn larger than its GPU copy holds):
    // the worker decodes them once more.
    bool Request() override {
        {
            const std::lock_guard queueLock(shared_->mutex);
            if (!shared_->running || shared_->stop) return false;
            const std::lock_guard lock(mutex_);
            if (state_ != State::Taken) return true;  // queued, decoding or done already
            state_ = State::Queued;
            shared_->queue.push_back(shared_from_this());
        }
        shared_->wake.notify_one();
        return true;
    }

    // The worker's side: false when the job was taken or dropped meanwhile.
    bool Start() {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Queued) return false;
        state_ = State::Decoding;
        return true;
    }
    void Finish(std::vector<std::uint8_t> pixels, std::vector<std::vector<std::uint8_t>> mips) {
        {
            const std::lock_guard lock(mutex_);
            pixels_ = std::move(pixels);
            mips_ = std::move(mips);
            state_ = State::Done;
        }
        done_.notify_all();
    }
    // Dropped from the cache before the worker reached it.
    void Cancel() {
        const std::lock_guard lock(mutex_);
        if (state_ == State::Queued) state_ = State::Taken;
    }
    // The worker decodes and makes the mip levels too, so that the main thread only copies.
    void DecodeWithMips() {
        int w = 0, h = 0;
        auto pixels = ImageFile::DecodePixels(file_, w, h);
        auto mips = MipLevels(pixels, w, h);
        Finish(std::move(pixels), std::move(mips));
    }

private:
    enum class State { Queued, Decoding, Done, Taken };
    const std::filesystem::path file_;
    std::shared_ptr<Shared> shared_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Queued;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::vector<std::uint8_t>> mips_;
};

PictureStreamer::PictureStreamer(Engine& engine) : EngineSystem(engine), shared_(std::make_shared<Shared>()) {}

PictureStreamer::~PictureStreamer() {
    StopWorker();
    const Stats s = stats();
    if (s.loads > 0)
        spdlog::info("Panel pictures: {} asked for, {} from the cache, {} decoded ahead, {} on the main thread, {} "
                     "waits for the worker, {} dropped",
                     s.loads, s.hits, s.workerDecodes, s.mainDecodes, s.mainWaits, s.evictions);
}

void PictureStreamer::setCapacity(std::size_t pictures) {
    capacity_ = std::max<std::size_t>(1, pictures);
    Trim();
}

void PictureStreamer::setBackgroundDecoding(bool on) {
    if (on == backgroundDecoding()) return;
    if (!on) {
        StopWorker();
        return;
    }
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = false;
        shared_->running = true;
    }
    worker_ = std::thread([this] { WorkerLoop(); });
    // What was asked for before the worker ran is decoded now, oldest first.
    for (const Entry& e : entries_) Enqueue(e.job);
}

void PictureStreamer::StopWorker() {
    if (!worker_.joinable()) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->running = false;
        shared_->queue.clear();
    }
    shared_->wake.notify_all();
    worker_.join();
}

void PictureStreamer::WorkerLoop() {
    Shared& s = *shared_;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(s.mutex);
            s.busy = false;
            s.idle.notify_all();
            s.wake.wait(lock, [&] { return s.stop || !s.queue.empty(); });
            if (s.stop) return;
            job = std::move(s.queue.front());
            s.queue.pop_front();
            s.busy = true;
        }
        if (!job->Start()) continue;
        job->DecodeWithMips();
        ++s.workerDecodes;
    }
}

void PictureStreamer::Enqueue(const std::shared_ptr<Job>& job) {
    if (!worker_.joinable() || !job) return;
    {
        const std::lock_guard lock(shared_->mutex);
        // Bounded by the cache: a picture dropped from the cache leaves the queue too (Trim).
        shared_->queue.push_back(job);
    }
    shared_->wake.notify_one();
}

void PictureStreamer::WaitIdle() {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [&] { return !worker_.joinable() || (shared_->queue.empty() && !shared_->busy); });
}

PictureStreamer::Entry* PictureStreamer::Find(const std::string& path) {
    for (Entry& e : entries_)
        if (e.path == path) return &e;
    return nullptr;
}

bool PictureStreamer::Cached(const std::string& path) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
}

PictureStreamer::Entry* PictureStreamer::Add(const std::string& path) {
    Resources& resources = engine().Use<Resources>();
    const auto file = resources.Resolve(path, {".png", ".jpg"});
    const auto size = file ? ImageFile::ReadSize(*file) : std::nullopt;
    if (!size) {
        if (reportedMissing_.insert(path).second) {
            if (file) spdlog::warn("Resource unreadable: {}", file->string());
            else spdlog::warn("Resource not found: {}", path);
        }
        return nullptr;
    }
    auto job = std::make_shared<Job>(*file, shared_);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = path;
    sprite->texture = std::make_shared<Texture>(size->first, size->second, job, true);
    sprite->texture->setName(file->stem().string());
    sprite->rect = glm::vec4(0, 0, size->first, size->second);
    ImageFile::ReadSpriteMeta(resources, path, *sprite);
    entries_.push_back({path, std::move(sprite), job, 0});
    Enqueue(job);
    return &entries_.back();
}

std::shared_ptr<Sprite> PictureStreamer::Load(const std::string& path) {
    ++stats_.loads;
    Entry* e = Find(path);
    if (e) ++stats_.hits;
    else e = Add(path);
    if (!e) return nullptr;
    e->lastUse = ++useClock_;
    auto sprite = e->sprite;
    Trim();
    return sprite;
}

void PictureStreamer::Prefetch(const std::string& path, Ahead ahead) {
    Entry* e = Find(path);
    if (!e) e = Add(path);
    if (!e) return;
    e->lastUse = ++useClock_;
    e->sprite->texture->coarseAhead = ahead == Ahead::Small;
    Trim();
}

void PictureStreamer::Trim() {
    while (entries_.size() > capacity_) {
        // The least recently asked-for picture that nothing else holds.
        auto victim = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const bool inUse = it->sprite.use_count() > 1 || it->sprite->texture.use_count() > 1;
            if (!inUse && (victim == entries_.end() || it->lastUse < victim->lastUse)) victim = it;
        }
        if (victim == entries_.end()) return;
        victim->job->Cancel();
        if (worker_.joinable()) {
            const std::lock_guard lock(shared_->mutex);
            std::erase(shared_->queue, victim->job);
        }
        entries_.erase(victim);
        ++stats_.evictions;
    }
}

PictureStreamer::Stats PictureStreamer::stats() const {
    Stats s = stats_;
    s.workerDecodes = shared_->workerDecodes;
    s.mainDecodes = shared_->mainDecodes;
    s.mainWaits = shared_->mainWaits;
    return s;
}

std::vector<std::shared_ptr<Texture>> PictureStreamer::CachedTextures() const {
    std::vector<const Entry*> order;
    for (const Entry& e : entries_) order.push_back(&e);
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->lastUse < b->lastUse; });
    std::vector<std::shared_ptr<Texture>> out;
    for (const Entry* e : order) out.push_back(e->sprite->texture);
    return out;
}

}  // namespace engine
