// Decodes the streamed clips that are playing ahead of the device, on a thread of its own, straight
// into the device's buffers, so that the main thread only queues filled buffers on their sources and
// takes back the played ones. A looping stream runs on from its last frame to its first inside one
// buffer: no gap, no repeat.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"

namespace engine {

class AudioStreamer {
public:
    // Frames per buffer: about 0.19 s at 44.1 kHz.
    static constexpr std::size_t kPieceFrames = 8192;

    // A device buffer the worker has filled.
    struct Filled {
        unsigned buffer = 0;
        std::size_t start = 0;  // the clip's frame of the buffer's first
        std::size_t frames = 0;
    };

    // One stream's decoding, shared by the main thread (which gives empty buffers and takes filled
    // ones) and the worker (which fills them).
    class Job {
    public:
        // The clip's bytes are opened by the worker, with the first fill.
        Job(std::shared_ptr<const AudioClip> clip, std::size_t start, bool loop);

        int channels() const { return outChannels_; }
        // An empty device buffer to fill.
        void Give(unsigned buffer);
        // The next filled buffer, if one is ready.
        std::optional<Filled> Take();
        // Until a buffer is filled or the stream has ended.
        void Wait();
        // Every filled buffer taken and nothing more to decode.
        bool Finished() const;
        void SetLoop(bool loop);
        // Goes on from `frame`: the filled buffers not yet taken become empty ones again.
        void Restart(std::size_t frame);
        // Waits for a fill under way; the worker touches none of the job's buffers afterwards.
        void Cancel();

    private:
        friend class AudioStreamer;
        bool Wants() const;  // with mutex_ held
        void FillOne();      // the worker

        std::mutex decoding_;  // held while the worker decodes and fills
        std::shared_ptr<const AudioClip> clip_;
        std::unique_ptr<AudioDecoder> decoder_;
        const std::string name_;
        const std::size_t frames_;
        const int inChannels_;
        const int outChannels_;
        int sampleRate_ = 0;
        std::vector<std::int16_t> scratch_;  // the worker's
        bool atEnd_ = false;                 // the decoder has reached the clip's end
        bool reportedShort_ = false;

        mutable std::mutex mutex_;
        std::condition_variable ready_;
        std::vector<unsigned> empty_;
        std::deque<Filled> filled_;
        std::size_t next_ = 0;     // the clip's frame the next buffer starts at
        bool ended_ = false;       // nothing more will be decoded (not looping, at the end)
        bool loop_ = false;
        bool cancelled_ = false;
    };

    AudioStreamer() = default;
    ~AudioStreamer();
    AudioStreamer(const AudioStreamer&) = delete;
    AudioStreamer& operator=(const AudioStreamer&) = delete;

    // Starts decoding from `start` (the thread starts with the first stream). None for an empty clip.
    std::shared_ptr<Job> Start(std::shared_ptr<const AudioClip> clip, std::size_t start, bool loop);
    // A stream changed or waits: the worker looks now rather than at its next round.
    void Wake();

    // The device's buffers held by streams now, counted by the streams themselves.
    std::atomic<std::size_t> bufferBytes{0};
    std::atomic<std::size_t> streams{0};

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<Job>> jobs_;
    unsigned long long work_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
