/*
 * Decodes all streams on one worker thread, which starts with the first stream and sleeps while no
 * job wants filling. Each Job holds a list of empty buffers and a queue of filled ones: Give adds
 * to the first, FillOne turns an empty buffer into a filled one, Take removes it for playing. In a
 * job, decoding_ guards the decoder and is held for a whole piece, while mutex_ guards the lists
 * and flags and is held briefly. Where both are needed, decoding_ is locked first.
 */
#include "engine/audio/AudioStreamer.h"

#include <AL/al.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
constexpr auto kLook = std::chrono::milliseconds(20);
}

AudioStreamer::Job::Job(std::shared_ptr<const AudioClip> clip, std::size_t start, bool loop)
    : clip_(std::move(clip)),
      name_(clip_->name()),
      frames_(clip_->frames()),
      inChannels_(clip_->channels()),
      outChannels_(std::min(clip_->channels(), 2)),
      sampleRate_(clip_->sampleRate()),
      next_(std::min(start, frames_)),
      loop_(loop) {}

void AudioStreamer::Job::Give(unsigned buffer) {
    std::lock_guard lock(mutex_);
    empty_.push_back(buffer);
}

std::optional<AudioStreamer::Filled> AudioStreamer::Job::Take() {
    std::lock_guard lock(mutex_);
    if (filled_.empty()) return std::nullopt;
    Filled f = filled_.front();
    filled_.pop_front();
    return f;
}

// Ending and cancelling wake the waiter too, so a Take after this may still come back empty.
void AudioStreamer::Job::Wait() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !filled_.empty() || ended_ || cancelled_; });
}

// Stays false while filled pieces are left to take, even when decoding has reached the end.
bool AudioStreamer::Job::Finished() const {
    std::lock_guard lock(mutex_);
    return (ended_ || cancelled_) && filled_.empty();
}

void AudioStreamer::Job::SetLoop(bool loop) {
    std::lock_guard lock(mutex_);
    loop_ = loop;
    // At the end but not yet drained: it goes on from the start.
    if (loop && ended_) ended_ = false;
}

// Waits for a piece being decoded, so that none from the old position can arrive after the queue
// is cleared. Without a decoder yet, next_ is enough: FillOne seeks there when it opens one.
void AudioStreamer::Job::Restart(std::size_t frame) {
    std::lock_guard decoding(decoding_);
    std::lock_guard lock(mutex_);
    for (const Filled& f : filled_) empty_.push_back(f.buffer);
    filled_.clear();
    next_ = std::min(frame, frames_);
    if (decoder_ && !decoder_->Seek(next_)) {
        next_ = 0;
        decoder_->Seek(0);
    }
    atEnd_ = false;
    ended_ = false;
}

// Taking decoding_ means that on return no buffer is being filled and, with cancelled_ set, none
// will be.
void AudioStreamer::Job::Cancel() {
    std::lock_guard decoding(decoding_);
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    filled_.clear();
    empty_.clear();
    ready_.notify_all();
}

// Reads the shared flags and list, so the caller must hold mutex_.
bool AudioStreamer::Job::Wants() const { return !cancelled_ && !ended_ && !empty_.empty(); }

void AudioStreamer::Job::FillOne() {
    std::lock_guard decoding(decoding_);
    std::size_t pos;
    bool loop;
    unsigned buffer;
    {
        std::lock_guard lock(mutex_);
        // Asked again here, since the job may have been cancelled after Run looked.
        if (!Wants()) return;
        pos = next_;
        loop = loop_;
        buffer = empty_.back();
        empty_.pop_back();
    }
    if (!decoder_) {
        decoder_ = clip_->OpenDecoder();
        if (decoder_ && pos > 0 && !decoder_->Seek(pos)) {
            spdlog::warn("Audio: cannot seek in {}; it plays from its start", name_);
            pos = 0;
            decoder_->Seek(0);
        }
        // scratch_ is sized for inChannels_, so a decoder with another channel count cannot be
        // used.
        if (!decoder_ || decoder_->channels() != inChannels_) {
            spdlog::error("Audio: {} cannot be decoded; it stays silent", name_);
            decoder_.reset();
            std::lock_guard lock(mutex_);
            empty_.push_back(buffer);
            ended_ = true;
            ready_.notify_all();
            return;
        }
    }
    const auto inCh = std::size_t(inChannels_);
    const std::size_t start = pos;
    std::size_t frames = 0;
    const std::size_t want = kPieceFrames;
    scratch_.resize(kPieceFrames * inCh);
    bool ended = false;  // at the end and not looping
    bool dead = false;   // nothing decodes even from the top
    while (frames < want) {
        // atEnd_ outlives the call: when a piece ends exactly on the last frame, the next call
        // comes here first and either wraps or ends without a frame.
        if (atEnd_) {
            if (!loop) {
                ended = true;
                break;
            }
            if (!decoder_->Seek(0)) {
                dead = true;
                break;
            }
            atEnd_ = false;
            pos = 0;
        }
        // Adds behind what is already there, so a loop's end and its new beginning share one
        // buffer without a gap.
        const std::size_t n = decoder_->Read(scratch_.data() + frames * inCh, want - frames);
        frames += n;
        pos += n;
        // No frame even from the top: without this exit a looping clip would seek and read
        // forever.
        if (n == 0 && pos == 0) {
            dead = true;
            atEnd_ = true;
            break;
        }
        if (n == 0 || pos >= frames_) {
            if (pos < frames_ && !reportedShort_) {
                spdlog::warn("Audio: {} ends after {} of {} frames (damaged?); it plays what there is", name_, pos,
                             frames_);
                reportedShort_ = true;
            }
            atEnd_ = true;
        }
    }
    if (inCh > 2) {
        // More than two channels fold to their first two.
        for (std::size_t f = 0; f < frames; ++f) {
            // Folding in place works because each write lands at or before its read: with 6
            // channels, frame 1 moves from samples 6 and 7 to 2 and 3.
            scratch_[f * 2] = scratch_[f * inCh];
            scratch_[f * 2 + 1] = scratch_[f * inCh + 1];
        }
    }
    // The copy into the device is made here, off the main thread.
    if (frames > 0)
        alBufferData(buffer, outChannels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, scratch_.data(),
                     ALsizei(frames * std::size_t(outChannels_) * sizeof(ALshort)), sampleRate_);
    std::lock_guard lock(mutex_);
    // At the end the next piece can only begin at the top, so its start is recorded as 0.
    next_ = atEnd_ ? 0 : pos;
    // Looping turned on meanwhile: the next buffer starts from the top.
    if (dead || (ended && !loop_)) ended_ = true;
    if (frames > 0) filled_.push_back({buffer, start, frames});
    else empty_.push_back(buffer);
    ready_.notify_all();
}

AudioStreamer::~AudioStreamer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The worker looks at stop_ only between its rounds, so the join lasts until the current ones
    // are done.
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<AudioStreamer::Job> AudioStreamer::Start(std::shared_ptr<const AudioClip> clip, std::size_t start,
                                                         bool loop) {
    if (!clip || clip->channels() <= 0 || clip->frames() == 0) return nullptr;
    auto job = std::make_shared<Job>(std::move(clip), start, loop);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(job);
        ++work_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return job;
}

void AudioStreamer::Wake() {
    {
        std::lock_guard lock(mutex_);
        // The count keeps a wake-up that comes while the worker is decoding: it then differs from
        // seen, and the next wait returns at once.
        ++work_;
    }
    wake_.notify_one();
}

void AudioStreamer::Run() {
    unsigned long long seen = 0;
    std::vector<std::shared_ptr<Job>> jobs;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Woken for a new stream or a change; otherwise it looks by itself, well within what a
            // stream keeps queued, so taking a piece costs the main thread no wake-up.
            wake_.wait_for(lock, kLook, [&] { return stop_ || work_ != seen; });
            if (stop_) return;
            seen = work_;
            std::erase_if(jobs_, [](const std::shared_ptr<Job>& j) {
                std::lock_guard jl(j->mutex_);
                return j->cancelled_;
            });
            // Works on a copy, so that Start and Wake need not wait for mutex_ while pieces are
            // decoded.
            jobs = jobs_;
        }
        // Round after round, one buffer per stream that has an empty one, until none has.
        for (bool any = true; any;) {
            // Taking turns keeps a new stream with 8 empty buffers from holding up another that
            // needs just one.
            any = false;
            for (const auto& job : jobs) {
                bool wants;
                {
                    std::lock_guard jl(job->mutex_);
                    wants = job->Wants();
                }
                if (!wants) continue;
                job->FillOne();
                any = true;
            }
        }
        // Lets go of the jobs before sleeping, so that this copy keeps no cancelled one alive.
        jobs.clear();
    }
}

}  // namespace engine
