/*
 * Moves a fixed set of OpenAL buffers in a circle: Start hands them empty to a decoding job, Feed
 * queues the ones the job has filled and gives back the ones the source has played. queued_
 * mirrors the source's own queue in order, so its front tells which frame is sounding. Feed has to
 * be called regularly, as it alone starts, pauses and restarts the source. Seek and the destructor
 * take the buffers off the source before they are refilled or deleted.
 */
#include "engine/audio/AudioStream.h"

#include <AL/al.h>
#include <spdlog/spdlog.h>

namespace engine {

std::unique_ptr<AudioStream> AudioStream::Start(AudioStreamer& streamer, const std::shared_ptr<AudioClip>& clip,
                                                unsigned source, std::size_t startFrame, bool loop) {
    if (!clip || !source) return nullptr;
    std::vector<unsigned> buffers(kBuffers);
    // Clears any earlier error, so that the check below speaks only for alGenBuffers.
    alGetError();
    alGenBuffers(kBuffers, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        spdlog::error("Audio: the device has no buffers for the stream of {}", clip->name());
        return nullptr;
    }
    auto job = streamer.Start(clip, startFrame, loop);
    if (!job) {
        spdlog::error("Audio: {} cannot be decoded; it stays silent", clip->name());
        alDeleteBuffers(kBuffers, buffers.data());
        return nullptr;
    }
    std::unique_ptr<AudioStream> s(new AudioStream());
    s->streamer_ = &streamer;
    s->job_ = std::move(job);
    s->name_ = clip->name();
    s->source_ = source;
    s->sampleRate_ = clip->sampleRate();
    s->frames_ = clip->frames();
    s->idleAt_ = std::min(startFrame, s->frames_);
    s->buffers_ = std::move(buffers);
    for (unsigned b : s->buffers_) s->job_->Give(b);
    // The job was started without buffers and had nothing to fill until now.
    streamer.Wake();
    s->Reset();
    s->bytes_ =
        std::size_t(kBuffers) * AudioStreamer::kPieceFrames * std::size_t(s->job_->channels()) * sizeof(ALshort);
    streamer.bufferBytes += s->bytes_;
    ++streamer.streams;
    return s;
}

AudioStream::~AudioStream() {
    // After this the worker fills none of the buffers, so they can go.
    job_->Cancel();
    streamer_->Wake();
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
    streamer_->bufferBytes -= bytes_;
    --streamer_->streams;
}

void AudioStream::setLoop(bool loop) {
    job_->SetLoop(loop);
    streamer_->Wake();
}

bool AudioStream::Feed(bool held, int waitFor, float dt) {
    sinceLook_ += dt;
    // A change of held or a waitFor above 0 skips the interval, and so does an empty queue, which
    // needs a filled buffer at once.
    if (waitFor == 0 && started_ && held == lastHeld_ && !queued_.empty() && sinceLook_ < kLookEvery) return true;
    sinceLook_ = 0.0f;
    lastHeld_ = held;
    // Nothing has played before the first start.
    ALint processed = 0;
    if (started_) alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        const AudioStreamer::Filled& played = queued_.front();
        // Not released: refilling a buffer still queued would fail and leave its old samples.
        if (buffer != played.buffer) break;
        // The modulo covers a piece that wraps round a loop: in a clip of 100000 frames, one of
        // 8000 starting at 95000 leaves the clip at 3000.
        idleAt_ = (played.start + played.frames) % std::max<std::size_t>(frames_, 1);
        job_->Give(played.buffer);
        queued_.pop_front();
    }
    while (queued_.size() < buffers_.size()) {
        std::optional<AudioStreamer::Filled> filled = job_->Take();
        // Finished is checked first because an ended job fills nothing more, so there would be
        // nothing to wait for.
        if (!filled && int(queued_.size()) < waitFor && !job_->Finished()) {
            streamer_->Wake();
            job_->Wait();
            filled = job_->Take();
        }
        if (!filled) break;
        alSourceQueueBuffers(source_, 1, &filled->buffer);
        queued_.push_back(*filled);
    }
    // An empty queue alone is not the end: the worker may still be decoding the next piece.
    if (queued_.empty()) return !job_->Finished();
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (held) {
        if (state == AL_PLAYING) alSourcePause(source_);
    } else if (state != AL_PLAYING && (started_ || queued_.size() >= kStartBuffers || job_->Finished())) {
        if (state == AL_STOPPED && started_ && !ranDryReported_) {
            spdlog::warn("Audio: the stream of {} ran dry (its decoding fell behind); it goes on", name_);
            ranDryReported_ = true;
        }
        alSourcePlay(source_);
        started_ = true;
    }
    return true;
}

double AudioStream::seconds() const {
    if (sampleRate_ <= 0) return 0.0;
    std::size_t at = idleAt_;
    if (!queued_.empty()) {
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        // The offset counts from the head of the queue. With a front starting at frame 88200 and
        // an offset of 4410, a 44.1 kHz clip stands at 92610, or 2.1 s.
        at = (queued_.front().start + std::size_t(std::max(offset, 0))) % std::max<std::size_t>(frames_, 1);
    }
    return double(at) / double(sampleRate_);
}

void AudioStream::Reset() {
    // An empty queue, and back to the initial state: a source left stopped by an earlier sound counts
    // every buffer queued on it as played, and the first ones would be given back unheard.
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, 0);
    started_ = false;
}

void AudioStream::Seek(std::size_t frame) {
    // The source lets go of the buffers first; only then may the worker write to them again.
    Reset();
    for (const AudioStreamer::Filled& q : queued_) job_->Give(q.buffer);
    queued_.clear();
    job_->Restart(frame);
    idleAt_ = std::min(frame, frames_);
    streamer_->Wake();
}

}  // namespace engine
