#include "engine/render/PictureStreamer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MipPyramid.h"
#include "engine/render/SpriteBatch.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// The finest level of a picture this size that the renderer's small copy holds.
int SmallLevel(int width, int height) {
    const int last = MipPyramid::LevelCount(width, height) - 1;
    int level = 0;
    while (level < last && std::size_t(std::max(1, width >> level)) * std::size_t(std::max(1, height >> level)) * 4 >
                               SpriteBatch::kSmallCopyBytes)
        ++level;
    return level;
}

}  // namespace

// One picture's decode, with its mip levels from the finest one wanted on. The worker fills it once;
// after the texture let its copy go, the renderer asks the worker for it again (Request), and a read
// nobody asked for ahead decodes on the reader's thread.
class PictureStreamer::Job : public PixelSource, public std::enable_shared_from_this<PictureStreamer::Job> {
public:
    Job(std::filesystem::path file, int from, std::shared_ptr<Shared> shared)
        : file_(std::move(file)), shared_(std::move(shared)), from_(from) {}

    bool ready() const override {
        const std::lock_guard lock(mutex_);
        return state_ == State::Done;
    }

    std::vector<std::vector<std::uint8_t>> Take(int from) override {
        std::unique_lock lock(mutex_);
        if (from < 0) from = from_;
        if (state_ == State::Decoding) {
            ++shared_->mainWaits;
            done_.wait(lock, [&] { return state_ != State::Decoding; });
        }
        if (state_ == State::Done && decodedFrom_ <= from) {
            state_ = State::Taken;
            return std::move(levels_);
        }
        // Not started, taken before or too coarse: no waiting behind the queue, decode it here.
        state_ = State::Taken;
        levels_.clear();
        lock.unlock();
        ++shared_->mainDecodes;
        return Decode(from);
    }

    // The renderer wants the pixels again (the picture is drawn larger than its GPU copy holds):
    // the worker decodes them once more, from level `from` on.
    bool Request(int from) override { return Want(from, true); }

    // Levels from `from` on are wanted: a decode not yet started, or one that is coarser, is made
    // (again) on the worker; a picture taken already is decoded again only when `again`.
    bool Want(int from, bool again) {
        {
            const std::lock_guard queueLock(shared_->mutex);
            const bool worker = shared_->running && !shared_->stop;
            const std::lock_guard lock(mutex_);
            switch (state_) {
            case State::Queued:
                from_ = std::min(from_, from);
                return worker;
            case State::Decoding:
                if (from < decodingFrom_) from_ = std::min(from_, from);  // the worker queues it again
                return true;
            case State::Done:
                if (decodedFrom_ <= from) return true;
                if (!worker) {
                    from_ = from;  // Take makes them
                    return false;
                }
                levels_.clear();
                break;
            case State::Taken:
                if (!worker) return false;
                if (!again) return true;
                break;
            }
            from_ = from;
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
        decodingFrom_ = from_;
        return true;
    }
    // The worker decodes and makes the mip levels too, so that the main thread only copies. True
    // when finer levels were asked for meanwhile: the job is to be queued again.
    bool DecodeOnWorker() {
        int from = 0;
        {
            const std::lock_guard lock(mutex_);
            from = decodingFrom_;
        }
        auto levels = Decode(from);
        bool again = false;
        {
            const std::lock_guard lock(mutex_);
            if (from_ < from) {
                again = true;
                state_ = State::Queued;
            } else {
                levels_ = std::move(levels);
                decodedFrom_ = from;
                state_ = State::Done;
            }
        }
        done_.notify_all();
        return again;
    }
    // Dropped from the cache before the worker reached it.
    void Cancel() {
        const std::lock_guard lock(mutex_);
        if (state_ == State::Queued) state_ = State::Taken;
    }

private:
    std::vector<std::vector<std::uint8_t>> Decode(int from) const {
        int w = 0, h = 0;
        return ImageFile::DecodeLevels(file_, from, -1, w, h);
    }

    enum class State { Queued, Decoding, Done, Taken };
    const std::filesystem::path file_;
    std::shared_ptr<Shared> shared_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Queued;
    int from_ = 0;          // the finest level wanted
    int decodingFrom_ = 0;  // and the one the decode under way makes
    int decodedFrom_ = 0;   // and the one levels_ holds
    std::vector<std::vector<std::uint8_t>> levels_;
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
        const bool again = job->DecodeOnWorker();
        ++s.workerDecodes;
        if (again) {
            const std::lock_guard lock(s.mutex);
            s.queue.push_back(std::move(job));
        }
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

PictureStreamer::Entry* PictureStreamer::Add(const std::string& path, Ahead ahead) {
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
    // A picture that will first show far smaller than it is needs only its coarse levels for now.
    const int from = ahead == Ahead::Small ? SmallLevel(size->first, size->second) : 0;
    auto job = std::make_shared<Job>(*file, from, shared_);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = path;
    sprite->texture = std::make_shared<Texture>(size->first, size->second, job, true);
    sprite->texture->coarseAhead = ahead == Ahead::Small;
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
    else e = Add(path, Ahead::Whole);
    if (!e) return nullptr;
    e->lastUse = ++useClock_;
    auto sprite = e->sprite;
    Trim();
    return sprite;
}

void PictureStreamer::Prefetch(const std::string& path, Ahead ahead) {
    Entry* e = Find(path);
    if (!e) {
        e = Add(path, ahead);
    } else {
        e->sprite->texture->coarseAhead = ahead == Ahead::Small;
        // Asked for small before and wanted whole now: its decode, if not taken yet, makes it all.
        if (ahead == Ahead::Whole) e->job->Want(0, false);
    }
    if (!e) return;
    e->lastUse = ++useClock_;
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
