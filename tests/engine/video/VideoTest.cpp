/*
 * Encodes a tiny two-colour film with the FFmpeg libraries and plays it through VideoPlayer in a
 * headless engine, to check picture, timing and the end callback. The fixture points Resources at
 * a temporary folder, so a file has to be written under its Videos folder before Play is called.
 * Colours read from the player's texture tell how far playback has come, and onEnd notes how often
 * and at which frame it ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a 1 s video, 64 x 48 at 30 fps: red for the first half, blue for the second.
bool WriteTestVideo(const fs::path& file) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "avi", file.string().c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = 64;
    c->height = 48;
    // One tick per frame, so the frame number can serve directly as its timestamp.
    c->time_base = AVRational{1, 30};
    c->framerate = AVRational{30, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 10;
    c->bit_rate = 400000;
    bool ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, c) >= 0;
    // Only a request: writing the header may settle on another time base, which is why drain
    // rescales the packets.
    stream->time_base = c->time_base;
    ok = ok && avio_open(&out->pb, file.string().c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    frame->format = c->pix_fmt;
    frame->width = c->width;
    frame->height = c->height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    AVPacket* packet = av_packet_alloc();
    // One frame sent may yield no packet or several, so this takes packets until the encoder has
    // none ready.
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            av_packet_rescale_ts(packet, c->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; ok && i < 30; ++i) {
        // The encoder may still hold a reference to the buffer of the frame before; this gives the
        // loop one it may overwrite.
        av_frame_make_writable(frame);
        // Red (Y 81, U 90, V 240) then blue (Y 41, U 240, V 110).
        const bool red = i < 15;
        // Rows are linesize bytes apart, which can be more than the width. The two colour planes
        // are half as wide and high, 32 x 24.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) frame->data[0][y * frame->linesize[0] + x] = red ? 81 : 41;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = red ? 90 : 240;
                frame->data[2][y * frame->linesize[2] + x] = red ? 240 : 110;
            }
        frame->pts = i;
        ok = avcodec_send_frame(c, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that no more will come, so the last drain gets the packets it
    // was holding back.
    avcodec_send_frame(c, nullptr);
    drain();
    if (ok) av_write_trailer(out);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    // The file was opened separately from the context and is closed before the context is freed.
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

struct VideoFixture : ::testing::Test {
    // The process id keeps test runs going on side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("inward_video_" + std::to_string(::getpid()));
    Engine engine;
    HeadlessHost host{engine, 0};
    VideoPlayer* player = nullptr;
    int ends = 0;
    std::int64_t endFrame = -1;

    void SetUp() override {
        fs::create_directories(dir / "Videos");
        engine.Use<Resources>().setRoot(dir);
        player = &engine.scene().CreateGameObject("intro").AddComponent<VideoPlayer>();
        player->onEnd = [this] {
            ++ends;
            endFrame = engine.time().frameCount;
        };
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(VideoFixture, PicturesFollowRealTimeAndTheEndIsReportedOnce) {
    ASSERT_TRUE(WriteTestVideo(dir / "Videos" / "intro.avi"));
    // Given without extension; the player finds the .avi itself.
    player->Play("Videos/intro");
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->texture()->width(), 64);
    EXPECT_EQ(player->sprite()->rect, glm::vec4(0, 0, 64, 48));
    // Read before any frame has run: Play already shows the first picture. The limits are loose
    // because the codec is lossy.
    const glm::vec4 first = player->texture()->GetPixel(32, 24);
    EXPECT_GT(first.r, 0.8f);
    EXPECT_LT(first.b, 0.2f);

    host.Run(24);  // 0.4 s: still the red half
    EXPECT_GT(player->texture()->GetPixel(32, 24).r, 0.8f);
    // Paused game time does not hold the video back: it follows real time.
    engine.time().timeScale = 0.0f;
    // 36 frames in all, so the film is at its picture 18, past the change at 15.
    host.Run(12);  // 0.6 s
    const glm::vec4 later = player->texture()->GetPixel(32, 24);
    EXPECT_GT(later.b, 0.8f);
    EXPECT_LT(later.r, 0.2f);
    EXPECT_EQ(ends, 0);
    // 76 frames are about 1.27 s; the surplus after the end would reveal a second report.
    host.Run(40);
    EXPECT_EQ(ends, 1);
    // 30 frames of 1/30 s end at 1 s, the 60th frame after the start (give or take the last one).
    EXPECT_GE(endFrame, 59);
    EXPECT_LE(endFrame, 61);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoFixture, AMissingOrBrokenFileEndsAtOnce) {
    // The end is reported inside Play itself, as no frame runs before the check.
    player->Play("Videos/none");
    EXPECT_EQ(ends, 1) << "missing";
    EXPECT_FALSE(player->isPlaying());
    { std::ofstream(dir / "Videos" / "broken.mp4") << "this is not a video at all"; }
    // The stream above is a temporary, closed at the end of its statement, so the text is on disk
    // by now.
    player->Play("Videos/broken");
    EXPECT_EQ(ends, 2) << "broken";
    host.Run(5);
    EXPECT_EQ(ends, 2) << "and only once each";
}
