/*
 * Checks the wrapper format of level documents, an object whose "array" key holds the records, in
 * both directions. Broken or differently shaped text must give an empty optional and a log line,
 * while valid text is read whatever its spacing and extra keys. The write tests send records
 * through recordsToJson and back through getRecords, so each function is checked against the
 * other.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "stage/FondoData.h"
#include "stage/JsonHelper.h"
#include "stage/PuzzleData.h"

namespace {

TEST(JsonHelper, DocumentsThatAreNoWrappedArrayGiveNone) {
    const char* cases[] = {
        "",               // empty file
        "{\"array\": [",  // truncated
        "not json",
        "[{\"id\": \"sala\"}]",  // a bare array
        "{}",                    // no wrapper key
        "{\"Array\": []}",       // the key is exactly "array"
        "{\"arrays\": [{}]}",
        "{\"array\": {\"id\": \"x\"}}",  // a record instead of an array
        "{\"array\": 5}",
        "{\"array\": null}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const stage_test::LogCapture log;
        EXPECT_FALSE(JsonHelper::getJsonArray(text).has_value());
        // The capture lives for one pass of the loop and is checked before getRecords runs, so the
        // message has to come from getJsonArray.
        EXPECT_TRUE(log.Contains("Level document")) << log.All();
        EXPECT_FALSE(JsonHelper::getRecords<FondoData>(text).has_value());
    }
}

TEST(JsonHelper, ReadsTheArrayWhateverTheWhitespaceAndOtherKeys) {
    const auto empty = JsonHelper::getRecords<FondoData>("{\"array\":[]}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    const auto records = JsonHelper::getRecords<PuzzleData>(
        "\n\t{ \"version\" : 3 ,\n \"array\" :\r\n [ {\"id\":\"p1\"} , {\"id\":\"p2\",\"type\":4} ] }  ");
    ASSERT_TRUE(records.has_value());
    // Fatal on purpose: indexing a vector that came out too short would be undefined behaviour.
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].id, "p1");
    EXPECT_EQ((*records)[1].type, PuzzleData::TYPE::STOP_AT_TIME);
}

TEST(JsonHelper, WritesTheWrapperIndentedAndReadsItBack) {
    PuzzleData puzzle;
    puzzle.id = "puzzle_pulpo";
    puzzle.ballsPositioned = 1;
    const std::string text = JsonHelper::recordsToJson(std::vector<PuzzleData>{puzzle, PuzzleData{}});

    EXPECT_NE(text.find('\n'), std::string::npos) << text;
    const nlohmann::json document = nlohmann::json::parse(text);
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), 1u);
    ASSERT_TRUE(document.contains("array"));
    EXPECT_EQ(document["array"].size(), 2u);

    const auto back = JsonHelper::getRecords<PuzzleData>(text);
    ASSERT_TRUE(back.has_value());
    // Compares whole records, so the untouched second puzzle must also survive the round trip.
    EXPECT_EQ(*back, (std::vector<PuzzleData>{puzzle, PuzzleData{}}));
}

TEST(JsonHelper, TextThatIsNoUtf8IsWrittenReplacedNotThrown) {
    FondoData panel;
    panel.id = std::string("sala_\xff\xfe");
    std::string text;
    ASSERT_NO_THROW(text = JsonHelper::recordsToJson(std::vector<FondoData>{panel}));
    const auto back = JsonHelper::getRecords<FondoData>(text);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 1u);
    // rfind with start position 0 matches only at the beginning: the valid prefix must survive,
    // while the two bad bytes come back as something else.
    EXPECT_EQ((*back)[0].id.rfind("sala_", 0), 0u);
    EXPECT_NE((*back)[0].id, panel.id);
}

}  // namespace
