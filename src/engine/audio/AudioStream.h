// A streamed clip playing on one OpenAL source: a few small buffers go round between the source's
// queue and the streamer, which fills them ahead. Only the main thread touches the source.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamer.h"

namespace engine {

class AudioStream {
public:
    // About 1.5 s at 44.1 kHz between them: a stream outlasts a main thread held up that long.
    static constexpr int kBuffers = 8;
    // How often the source is asked what it has played: well within what stays queued.
    static constexpr float kLookEvery = 0.05f;
    // A stream starts once this many buffers are queued (0.37 s), so that a main thread held up right
    // after the start does not leave it dry.
    static constexpr std::size_t kStartBuffers = 2;

    // None when the clip cannot be decoded (logged) or the device gives no buffers.
    static std::unique_ptr<AudioStream> Start(AudioStreamer& streamer, const std::shared_ptr<AudioClip>& clip,
                                              unsigned source, std::size_t startFrame, bool loop);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    void setLoop(bool loop);
    // Hands the played buffers back to be filled, queues the filled ones, and keeps the source playing
    // (held: paused). dt: seconds since the last call; the source is asked only every kLookEvery of
    // them while neither held nor let go since. waitFor: looks now and blocks until that many buffers
    // are queued (the loopback device renders faster than real time). False once the clip has played
    // to its end.
    bool Feed(bool held, int waitFor, float dt = 0.0f);
    // The clip's frame now playing, in seconds.
    double seconds() const;
    // Goes on from `frame`; the next Feed queues from there.
    void Seek(std::size_t frame);

private:
    AudioStream() = default;
    void Reset();

    AudioStreamer* streamer_ = nullptr;
    std::shared_ptr<AudioStreamer::Job> job_;
    std::string name_;
    unsigned source_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    std::size_t bytes_ = 0;
    std::vector<unsigned> buffers_;
    std::deque<AudioStreamer::Filled> queued_;
    std::size_t idleAt_ = 0;  // where the clip stands while nothing is queued
    bool started_ = false;
    bool ranDryReported_ = false;
    bool lastHeld_ = false;
    float sinceLook_ = 0.0f;
};

}  // namespace engine
