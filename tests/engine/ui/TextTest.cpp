/*
 * Checks how text becomes placed glyphs: UTF-8 is decoded, characters are looked up in a font, and
 * lines are wrapped, aligned and measured. The layout tests share one system font, found once for
 * the suite, and are skipped where there is none. The decoding test and the missing-file test use
 * no font, so they run everywhere.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {
struct FontFixture : ::testing::Test {
    static std::shared_ptr<Font> font;
    static void SetUpTestSuite() { font = Font::FindSystem(); }
    static void TearDownTestSuite() { font.reset(); }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the bodies may dereference font
        // unchecked.
        if (!font) GTEST_SKIP() << "no font through fontconfig (install fonts-noto-cjk)";
    }
};
std::shared_ptr<Font> FontFixture::font;
}  // namespace

TEST_F(FontFixture, EveryGlyphOfTheEightLanguagesIsFound) {
    const std::pair<const char*, const char*> lines[] = {
        {"en", "Press any key to begin the journey inward."},
        {"de", "Drücke eine Taste, um die Reise nach innen zu beginnen. Größe, Übermaß, Äpfel."},
        {"es", "Pulsa cualquier tecla para empezar. ¿Dónde está el niño? ¡Año!"},
        {"it", "Premi un tasto per cominciare il viaggio. Perché è così? Più città."},
        {"fr", "Appuyez sur une touche pour commencer. Où êtes-vous ? Ça, cœur, élève, à bientôt."},
        {"zh", "按任意键开始向内的旅程。记忆的碎片，门已经打开。"},
        {"ja", "いずれかのキーを押して内なる旅を始めてください。記憶のかけら、扉が開いた。"},
        {"ru", "Нажмите любую клавишу, чтобы начать путь внутрь. Ёлка, щука, эхо."},
    };
    for (const auto& [lang, line] : lines) {
        // A width of 0 means no wrapping, so even the longest sentence must come back as one line.
        const auto result = TextLayout::Layout(*font, line, 32.0f, 0.0f);
        EXPECT_EQ(result.missing, 0) << lang;
        EXPECT_GT(result.glyphs.size(), 10u) << lang;
        EXPECT_EQ(result.lines, 1) << lang;
    }
    // And a character no font has is counted, not drawn as something else silently.
    EXPECT_EQ(TextLayout::Layout(*font, "a\xF3\xBF\xBF\xBD" "b", 32.0f, 0.0f).missing, 1);
}

TEST_F(FontFixture, WrapsAtSpacesAndBetweenCjkCharactersAndMeasuresHeight) {
    const float lineHeight = font->LineHeight(40.0f);
    EXPECT_GT(lineHeight, 40.0f);

    const auto one = TextLayout::Layout(*font, "the quick brown fox jumps over the lazy dog", 40.0f, 0.0f);
    EXPECT_EQ(one.lines, 1);
    // Each line holds at most 1/2.5 = 40 percent of the text's length, so two lines hold 80
    // percent and a third is needed.
    const auto wrapped = TextLayout::Layout(*font, "the quick brown fox jumps over the lazy dog", 40.0f, one.width / 2.5f);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, one.width / 2.5f + 0.5f);
    EXPECT_FLOAT_EQ(wrapped.preferredHeight, float(wrapped.lines) * lineHeight);
    // Every glyph sits inside the width and no word is cut: "quick" stays on one line.
    float quickY = -1.0f;
    // The sentence has a single q, so its height marks the line of "quick". Glyph tops differ
    // within a line, hence the half line of tolerance. The u of "jumps" may land on the same line,
    // so the count is at least 4, not exactly 4.
    int quickLetters = 0;
    for (const auto& g : wrapped.glyphs) {
        EXPECT_LE(g.quad.x + g.quad.z, one.width / 2.5f + 2.0f);
        if (g.codepoint == U'q') quickY = g.quad.y;
    }
    for (const auto& g : wrapped.glyphs)
        if ((g.codepoint == U'u' || g.codepoint == U'i' || g.codepoint == U'c' || g.codepoint == U'k') &&
            std::fabs(g.quad.y - quickY) < lineHeight * 0.5f)
            ++quickLetters;
    EXPECT_GE(quickLetters, 4);

    // The spare half em keeps rounding from pushing out the fourth character, yet has no room for
    // a fifth: 4 + 4 + 3 characters.
    const auto cjk = TextLayout::Layout(*font, "记忆的碎片门已经打开了", 40.0f, 40.0f * 4.5f);
    EXPECT_EQ(cjk.lines, 3) << "11 ideographs of one em each, 4 to a line";
    // The empty line between two newlines counts, and so does the single line of an empty string
    // below.
    EXPECT_EQ(TextLayout::Layout(*font, "one\ntwo\n\nfour", 40.0f, 0.0f).lines, 4);
    EXPECT_EQ(TextLayout::Layout(*font, "", 40.0f, 100.0f).lines, 1);
}

TEST_F(FontFixture, AlignmentShiftsLinesInsideTheWidth) {
    const auto left = TextLayout::Layout(*font, "hi", 40.0f, 400.0f, TextLayout::Align::Left);
    const auto centre = TextLayout::Layout(*font, "hi", 40.0f, 400.0f, TextLayout::Align::Center);
    const auto right = TextLayout::Layout(*font, "hi", 40.0f, 400.0f, TextLayout::Align::Right);
    ASSERT_FALSE(left.glyphs.empty());
    // Centring moves the line by half of the free space, right alignment by all of it. Comparing
    // the same first glyph cancels its own offset from the pen.
    EXPECT_NEAR(centre.glyphs[0].quad.x - left.glyphs[0].quad.x, (400.0f - left.width) / 2, 0.01f);
    EXPECT_NEAR(right.glyphs[0].quad.x - left.glyphs[0].quad.x, 400.0f - left.width, 0.01f);
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(TextLayout::Decode("aé中𝄞"), (std::u32string{U'a', U'é', U'中', U'𝄞'}));
    EXPECT_EQ(TextLayout::Decode("a\xC3"), (std::u32string{U'a', U'\uFFFD'})) << "cut short";
    EXPECT_EQ(TextLayout::Decode("\xFF" "b"), (std::u32string{U'\uFFFD', U'b'}));
    // 0xE4 announces two more bytes, but 0x41 is not a continuation byte. Only the lead byte is
    // replaced and decoding resumes at 0x41, so the A and B survive.
    EXPECT_EQ(TextLayout::Decode("\xE4\x41\x42"), (std::u32string{U'\uFFFD', U'A', U'B'})) << "bad continuation";
}

TEST(Font, AMissingFontFileGivesNone) { EXPECT_EQ(Font::Open("/nonexistent/font.ttf"), nullptr); }
