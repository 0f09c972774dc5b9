/*
 * Follows the intro screen through its phases, from a covered start over the video and a second
 * cover to the loading of the main scene, after which it removes itself. The videos are real
 * files, encoded here with FFmpeg in a temporary folder that serves as the resource root, and the
 * scene's loading is a callback that returns the progress. Tests advance by frames and read the
 * phase, the cover's alpha and the number of loading calls. Once the loading reaches 1 the intro
 * is gone, so its members may be read only before that, or the loading must be kept from
 * finishing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "ui/VideoIntro.h"
#include "ui/menus/MenusFixture.h"

using namespace menus_test;
namespace fs = std::filesystem;

namespace {

// Writes a grey video of `frames` pictures, 32 x 24 at 30 fps.
bool WriteVideo(const fs::path& file, int frames) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "avi", file.string().c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = 32;
    c->height = 24;
    // One tick is one picture, so the loop below can use the picture's index as its time stamp.
    c->time_base = AVRational{1, 30};
    c->framerate = AVRational{30, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 10;
    // The parameters are copied after the codec is opened, because opening fills in data that the
    // file's header needs.
    bool ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, c) >= 0;
    // Only a request: writing the header may choose another time base, which is why drain converts
    // each packet's times.
    stream->time_base = c->time_base;
    ok = ok && avio_open(&out->pb, file.string().c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(out, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    frame->format = c->pix_fmt;
    frame->width = c->width;
    frame->height = c->height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    AVPacket* packet = av_packet_alloc();
    // Writes out the packets that the encoder has ready and stops when it wants more input or has
    // ended. The write takes over the packet's data and leaves it blank, so one packet serves for
    // all.
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            av_packet_rescale_ts(packet, c->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold the picture sent before; this gives the frame a buffer of its
        // own again before it is overwritten.
        av_frame_make_writable(frame);
        // Plane 0 is brightness at 32 x 24, the other two are colour at half size, 16 x 12. The
        // value 128 in all three is mid grey. Rows are addressed through linesize, which may be
        // larger than the width because of padding.
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < (p ? 12 : 24); ++y)
                for (int x = 0; x < (p ? 16 : 32); ++x) frame->data[p][y * frame->linesize[p] + x] = 128;
        frame->pts = i;
        ok = avcodec_send_frame(c, frame) >= 0;
        drain();
    }
    // A null picture tells the encoder that the input has ended, so that the second drain gets the
    // packets it was still holding back.
    avcodec_send_frame(c, nullptr);
    drain();
    // The trailer needs a written header, and ok is true only if that succeeded. The clean-up
    // after it runs in either case and closes the file before its context is freed.
    if (ok) av_write_trailer(out);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

struct VideoIntroTest : MenusFixture {
    fs::path dir = fs::temp_directory_path() / ("inward_intro_" + std::to_string(::getpid()));
    VideoIntro* intro = nullptr;
    int loadCalls = 0;

    void SetUp() override {
        MenusFixture::SetUp();
        fs::create_directories(dir / "Video");
        // Only after the base SetUp, which needs the fixtures' root to load the texts. From here
        // on, resources come from this test's own folder.
        engine.Use<engine::Resources>().setRoot(dir);
        intro = &VideoIntro::Create(engine.scene());
        // The main scene takes three frames to build.
        intro->cargarEscena = [this] { return float(++loadCalls) / 3.0f; };
    }
    void TearDown() override {
        fs::remove_all(dir);
        MenusFixture::TearDown();
    }
    float Cover() const { return intro->loader->alpha(); }
};

}  // namespace

TEST_F(VideoIntroTest, FadesInPlaysTheVideoToItsEndFadesOutLoadsAndRemovesItself) {
    // The intro already exists at this point; it looks for the file only later, so writing it
    // before the first frames is early enough.
    ASSERT_TRUE(WriteVideo(dir / "Video" / "intro.avi", 30));  // 1 s
    host.Run(1);
    EXPECT_GT(Cover(), 0.95f) << "starts covered";
    EXPECT_FALSE(intro->txtLoad->gameObject().activeSelf());
    EXPECT_FALSE(intro->icon->activeSelf());
    Seconds(1.05f);
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Video);
    EXPECT_NEAR(Cover(), 0.0f, 1e-4f);
    EXPECT_TRUE(intro->vp->isPlaying());
    EXPECT_EQ(intro->pantalla->sprite(), intro->vp->sprite());
    Seconds(0.8f);
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Video) << "the video has not ended yet";
    int frames = 0;
    // The limit on the frames turns an end that is never reported into a failed check instead of
    // an endless loop.
    while (intro->fase() == VideoIntro::Fase::Video && frames < 60) {
        host.Run(1);
        ++frames;
    }
    EXPECT_LE(frames, 15) << "the 1 s video ends about 2 s in";
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Descubierta) << "its end was reported";
    EXPECT_FALSE(intro->vp->isPlaying());
    EXPECT_EQ(loadCalls, 0) << "loading waits for the cover";
    frames = 0;
    while (intro->fase() == VideoIntro::Fase::Descubierta && frames < 120) {
        host.Run(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 3) << "a 1 s fade";
    ASSERT_EQ(intro->fase(), VideoIntro::Fase::Cargando);
    EXPECT_EQ(loadCalls, 0);
    EXPECT_FLOAT_EQ(Cover(), 1.0f);
    EXPECT_TRUE(intro->icon->activeSelf());
    EXPECT_EQ(intro->txtLoad->text(), "0%");

    // The intro destroys itself below, which would leave its plain pointer dangling. The Ref turns
    // false instead, so from here on the screen is read through it.
    engine::Ref<engine::GameObject> screen(&intro->gameObject());
    host.Run(1);
    EXPECT_EQ(screen->GetComponentInChildren<engine::Text>(true)->text(), "33%");
    host.Run(1);
    // Two thirds is 66.7 percent: the label cuts and doesn't round.
    EXPECT_EQ(screen->FindDeep("txtLoad")->GetComponent<engine::Text>()->text(), "66%");
    const float spun = screen->FindDeep("icon")->transform().localEulerAngles().z;
    EXPECT_NE(spun, 0.0f) << "the icon spins while loading";
    host.Run(1);
    EXPECT_EQ(loadCalls, 3);
    EXPECT_FALSE(screen) << "the intro removed its own screen";
    // Further frames must not call the loading again once it has finished.
    host.Run(5);
    EXPECT_EQ(loadCalls, 3);
}

// No file is written here, so the video phase is skipped as soon as the first fade ends. The
// second wait is tight on purpose: the loading takes just three frames, and after those the intro
// can't be asked for its phase.
TEST_F(VideoIntroTest, AMissingVideoGoesStraightOnToTheLoading) {
    Seconds(1.05f);
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Descubierta);
    Seconds(1.0f);
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Cargando);
}

TEST_F(VideoIntroTest, ThePublisherLogoComesBeforeTheVideo) {
    // Set before the first frame, while the intro can still choose its path.
    intro->conLogo = true;
    Seconds(1.05f);
    // Without a logo the cover would have lifted by now; with one it stays while the logo fades
    // in, which is complete at 1.6 s. By 4.7 s logo and backdrop are gone.
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Cubierta);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(intro->publisherLogo->alpha(), 1.0f);
    Seconds(2.0f);
    EXPECT_NE(intro->fase(), VideoIntro::Fase::Descubierta);
    Seconds(1.1f);  // the logo's and then its backdrop's fades
    EXPECT_NEAR(intro->publisherLogo->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(intro->publisherLogoContainer->alpha(), 0.0f, 1e-4f);
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Descubierta) << "no video here: straight past it";
}

TEST_F(VideoIntroTest, AKeyAClickOrAPadButtonSkipsTheVideoButTheWindowsOwnKeysDoNot) {
    // Far longer than any case runs, so leaving the video phase can only be the work of the input.
    ASSERT_TRUE(WriteVideo(dir / "Video" / "intro.avi", 300));  // 10 s
    struct Case {
        const char* name;
        std::vector<engine::InputEvent> press;
        bool skips;
    };
    const Case cases[] = {
        {"a key", {engine::InputEvent::Key(true, "Space")}, true},
        {"a click", {engine::InputEvent::Pointer(true)}, true},
        {"a pad button", {engine::InputEvent::PadButton(true, 0, "a")}, true},
        {"full screen", {engine::InputEvent::Key(true, "F11")}, false},
        {"a screenshot", {engine::InputEvent::Key(true, "F12")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().Destroy(&intro->gameObject());
        // Lets the old intro go before the next one is created, so that two never run side by
        // side.
        host.Run(1);
        intro = &VideoIntro::Create(engine.scene());
        loadCalls = 0;
        // The loading never finishes here, so that the intro (read below) does not remove itself.
        intro->cargarEscena = [this] {
            ++loadCalls;
            return 0.5f;
        };
        // About one second of fade and one of video, so the press falls in the middle of playing.
        Seconds(2.0f);
        ASSERT_EQ(intro->fase(), VideoIntro::Fase::Video);
        // Only the press is sent, never a release, so each case uses an input that no earlier one
        // has left held down.
        for (const auto& e : c.press) input.Push(e);
        host.Run(1);
        if (!c.skips) {
            EXPECT_EQ(intro->fase(), VideoIntro::Fase::Video);
            EXPECT_TRUE(intro->vp->isPlaying());
            continue;
        }
        EXPECT_EQ(intro->fase(), VideoIntro::Fase::Descubierta);
        EXPECT_FALSE(intro->vp->isPlaying()) << "the video stops";
        EXPECT_EQ(loadCalls, 0);
        // A little more than the one second that the cover takes to come back.
        Seconds(1.1f);
        EXPECT_GT(loadCalls, 0) << "the cover faded in and the loading started";
        EXPECT_FLOAT_EQ(Cover(), 1.0f);
    }
}

TEST_F(VideoIntroTest, SeenBeforeTheCoverStaysAndTheLoadingStartsWithoutTheVideo) {
    ASSERT_TRUE(WriteVideo(dir / "Video" / "intro.avi", 300));
    int seen = 0;
    intro->conVideo = false;
    intro->onVideoVisto = [&seen] { ++seen; };
    // conVideo was cleared before this first frame, which therefore goes straight to the loading.
    // The phase and the cover have to be read now, as the loading ends after three calls.
    host.Run(1);
    EXPECT_EQ(intro->fase(), VideoIntro::Fase::Cargando);
    EXPECT_FALSE(intro->vp->isPlaying());
    EXPECT_FLOAT_EQ(Cover(), 1.0f) << "the cover never lifts";
    EXPECT_TRUE(intro->icon->activeSelf());
    // Six frames are enough for the three loading calls, and the count stays at three after the
    // intro has gone.
    Seconds(0.1f);
    EXPECT_EQ(loadCalls, 3);
    EXPECT_EQ(seen, 0) << "nothing new was seen";
}

TEST_F(VideoIntroTest, TheVideoIsNotedSeenOnceWhetherItEndsOrIsSkipped) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played to its end");
        engine.scene().Destroy(&intro->gameObject());
        host.Run(1);
        intro = &VideoIntro::Create(engine.scene());
        intro->cargarEscena = [this] { return float(++loadCalls) / 3.0f; };
        int seen = 0;
        intro->onVideoVisto = [&seen] { ++seen; };
        fs::remove(dir / "Video" / "intro.avi");
        ASSERT_TRUE(WriteVideo(dir / "Video" / "intro.avi", 30));
        Seconds(1.5f);
        ASSERT_EQ(intro->fase(), VideoIntro::Fase::Video);
        EXPECT_EQ(seen, 0) << "not while it plays";
        if (skip) {
            input.Push(engine::InputEvent::Key(true, "Space"));
            host.Run(1);
        } else {
            // Takes the time from 1.5 s to 2.5 s, past the end of the video at about 2 s.
            Seconds(1.0f);
        }
        EXPECT_EQ(seen, 1);
        // Long enough for the cover and the loading, so a second report from either of them would
        // show up in the count.
        Seconds(2.0f);
        EXPECT_EQ(seen, 1) << "once";
    }
}
