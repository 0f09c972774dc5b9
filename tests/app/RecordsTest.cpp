// The settings and progress records: JSON field order, defaults for missing or mistyped fields,
// the parallel-list form of the object status store, and the rotation quarter table.
#include <gtest/gtest.h>

#include <cmath>

#include "app/RotationQuarter.h"
#include "app/StorageError.h"
#include "app/UserData.h"
#include "app/UserGameData.h"

// Compares the whole text, so a renamed key, a changed default or a moved field fails here, and a
// new setting has to be added to the expected string at its place in the order.
TEST(UserData, DefaultsInTheirJsonOrder) {
    EXPECT_EQ(UserData{}.ToString(),
              "{\"lang\":\"none\",\"volume\":100,\"screenWidth\":0,\"screenHeight\":0,\"refresh\":0,"
              "\"version\":\"0.0.0\",\"subtitleSize\":1,\"subtitleBand\":false,\"reduceFlashing\":false,"
              "\"cameraShake\":true,\"keys\":{\"forward\":\"up\",\"back\":\"down\",\"left\":\"left\","
              "\"right\":\"right\",\"jump\":\"space\",\"pause\":\"p\"},\"introSeen\":false}");
}

TEST(UserData, AccessibilityAndKeysRoundTripAndOlderFilesGetTheDefaults) {
    UserData data;
    data.subtitleSize = 2;
    data.subtitleBand = true;
    data.reduceFlashing = true;
    data.cameraShake = false;
    data.introSeen = true;
    // Given as "Left Shift" and read back below as "left shift": key names compare in lower case,
    // whatever case the caller passes.
    data.keys.Asignar(MapaTeclas::SALTO, "Left Shift");
    const UserData back = UserData::Parse(data.ToString());
    EXPECT_EQ(back.subtitleSize, 2);
    EXPECT_TRUE(back.subtitleBand);
    EXPECT_TRUE(back.reduceFlashing);
    EXPECT_FALSE(back.cameraShake);
    EXPECT_TRUE(back.introSeen);
    EXPECT_EQ(back.keys.Tecla(MapaTeclas::SALTO), "left shift");
    // The scale follows from the stored step: 2 gives 1.4, 1 gives 1.0 and 0 something below 1.0.
    // A step outside the range, such as 7, becomes 1 while parsing, so it never reaches the scale.
    EXPECT_FLOAT_EQ(back.SubtitleScale(), 1.4f);

    // A file from before these settings.
    const UserData older = UserData::Parse("{\"lang\":\"de\",\"volume\":40,\"version\":\"0.9.2\"}");
    EXPECT_EQ(older.lang, "de");
    EXPECT_EQ(older.subtitleSize, 1);
    EXPECT_FALSE(older.subtitleBand);
    EXPECT_FALSE(older.reduceFlashing);
    EXPECT_TRUE(older.cameraShake);
    EXPECT_FALSE(older.introSeen) << "an older file plays the intro once more";
    EXPECT_EQ(older.keys, MapaTeclas{});
    EXPECT_FLOAT_EQ(older.SubtitleScale(), 1.0f);
    EXPECT_LT(UserData::Parse("{\"subtitleSize\":0}").SubtitleScale(), 1.0f);
    EXPECT_EQ(UserData::Parse("{\"subtitleSize\":7}").subtitleSize, 1) << "out of range reads as normal";
}

TEST(UserData, ADamagedKeyMapFallsBackToTheDefaultKeysAndKeepsTheOtherSettings) {
    // In turn: a list, a plain string, a number as key name, an empty key name, and a clash. In
    // the last, jump asks for "up" while forward, not named, still holds "up" by default. Parsing
    // doesn't swap the two as Asignar does; the whole map goes back to its defaults.
    for (const char* keys : {"[1]", "\"up\"", "{\"jump\":3}", "{\"jump\":\"\"}", "{\"jump\":\"up\"}"}) {
        SCOPED_TRACE(keys);
        const UserData data =
            UserData::Parse(std::string("{\"lang\":\"fr\",\"volume\":30,\"cameraShake\":false,\"keys\":") + keys + "}");
        EXPECT_EQ(data.keys, MapaTeclas{});
        EXPECT_EQ(data.lang, "fr");
        EXPECT_EQ(data.volume, 30);
        EXPECT_FALSE(data.cameraShake);
    }
    // A map that names only some actions keeps the defaults for the others.
    const UserData partial = UserData::Parse("{\"keys\":{\"jump\":\"J\"}}");
    EXPECT_EQ(partial.keys.Tecla(MapaTeclas::SALTO), "j");
    EXPECT_EQ(partial.keys.Tecla(MapaTeclas::ADELANTE), "up");
}

TEST(MapaTeclas, BindingAKeyInUseSwapsItSoNoKeyDoesTwoThings) {
    MapaTeclas keys;
    // Jump starts on "space" and forward on "up". "Up" matches forward's key despite the capital,
    // so the two actions trade keys and neither is left without one.
    keys.Asignar(MapaTeclas::SALTO, "Up");
    EXPECT_EQ(keys.Tecla(MapaTeclas::SALTO), "up");
    EXPECT_EQ(keys.Tecla(MapaTeclas::ADELANTE), "space") << "forward takes jump's old key";
    keys.Asignar(MapaTeclas::PAUSA, "");
    EXPECT_EQ(keys.Tecla(MapaTeclas::PAUSA), "p") << "an empty key is refused";
    // Mostrar gives the form for display, with each word capitalised; the stored name stays in
    // lower case.
    EXPECT_EQ(MapaTeclas::Mostrar("left shift"), "Left Shift");
}

TEST(UserData, ReadsFieldsAndKeepsDefaultsForMissingOrMistypedOnes) {
    const UserData full = UserData::Parse(
        "{\"lang\":\"ru\",\"volume\":55,\"screenWidth\":1920,\"screenHeight\":1080,\"refresh\":144,"
        "\"version\":\"0.9.2\"}");
    EXPECT_EQ(full.lang, "ru");
    EXPECT_EQ(full.volume, 55);
    EXPECT_EQ(full.screenWidth, 1920);
    EXPECT_EQ(full.screenHeight, 1080);
    EXPECT_EQ(full.refresh, 144);
    EXPECT_EQ(full.version, "0.9.2");

    // The volume has the wrong type. The refresh is a valid JSON integer but exceeds 2147483647,
    // the 32-bit maximum; it must read as the default 0, not as 1215752191, which cutting it to 32
    // bits would leave.
    const UserData partial = UserData::Parse("{\"lang\":\"it\",\"volume\":\"loud\",\"refresh\":99999999999}");
    EXPECT_EQ(partial.lang, "it");
    EXPECT_EQ(partial.volume, 100);
    EXPECT_EQ(partial.refresh, 0);
    EXPECT_EQ(partial.version, "0.0.0");
}

TEST(UserData, TextThatIsNoJsonObjectThrows) {
    // Wrong fields are forgiven, a wrong document is not. The list, the string and null are valid
    // JSON but no objects; the empty text and the cut one don't parse at all.
    for (const char* bad : {"", "[1,2]", "\"en\"", "{\"lang\":", "null"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(UserData::Parse(bad));
    }
}

TEST(UserGameData, DefaultsInTheirJsonOrderWithoutTheMapItself) {
    UserGameData data;
    // The map is sorted by byte value, and 'P' comes before 't', so the order of the two lists
    // below is fixed.
    data.objectsStatus = {{"PUERTA_7", true}, {"trigger_CarasPerro_1_boton_3", false}};
    // lastZ has to appear as 0.2: the float widened to a double would print as
    // 0.20000000298023224.
    EXPECT_EQ(data.ToString(),
              "{\"lastZ\":0.2,\"balls\":0,\"recuerdos\":0,\"allBalls\":false,\"tutoAndar\":false,"
              "\"tutoSalto\":false,\"tutoLados\":false,\"tutoGiro\":false,\"rotation\":0.0,"
              "\"_osKeys\":[\"PUERTA_7\",\"trigger_CarasPerro_1_boton_3\"],\"_osValues\":[true,false]}");
}

TEST(UserGameData, ParallelListsPairUpToTheShorterOne) {
    // Entries pair by index: "a" takes true, "b" takes false, and "c" has no value and is dropped.
    // In the second case the surplus values are ignored.
    const UserGameData data = UserGameData::Parse("{\"_osKeys\":[\"a\",\"b\",\"c\"],\"_osValues\":[true,false]}");
    EXPECT_EQ(data.objectsStatus, (std::map<std::string, bool>{{"a", true}, {"b", false}}));
    const UserGameData fewerKeys = UserGameData::Parse("{\"_osKeys\":[\"x\"],\"_osValues\":[false,true,true]}");
    EXPECT_EQ(fewerKeys.objectsStatus, (std::map<std::string, bool>{{"x", false}}));
}

TEST(UserGameData, ListsAreRebuiltFromTheMapBeforeEveryWrite) {
    UserGameData data = UserGameData::Parse("{\"_osKeys\":[\"old\"],\"_osValues\":[true]}");
    // Only the map changes here; the lists filled by Parse still name "old". Writing them as they
    // are would bring the erased entry back and lose "new".
    data.objectsStatus.erase("old");
    data.objectsStatus["new"] = false;
    const UserGameData back = UserGameData::FromJson(nlohmann::json::parse(data.ToString()));
    EXPECT_EQ(back.objectsStatus, (std::map<std::string, bool>{{"new", false}}));
    EXPECT_EQ(back._osKeys, std::vector<std::string>{"new"});
}

TEST(UserGameData, RoundTripKeepsEveryField) {
    UserGameData data;
    // 316.76 has no exact binary form, so the exact comparison below holds only if the text
    // carries enough digits to restore the same float.
    data.lastZ = 316.76f;
    data.balls = 2;
    data.recuerdos = 7;
    data.allBalls = true;
    data.tutoAndar = true;
    data.tutoGiro = true;
    data.rotation = 270.0f;
    data.objectsStatus["PALO_39"] = true;
    const UserGameData back = UserGameData::Parse(data.ToString());
    EXPECT_EQ(back.lastZ, 316.76f);
    EXPECT_EQ(back.balls, 2);
    EXPECT_EQ(back.recuerdos, 7);
    EXPECT_TRUE(back.allBalls);
    EXPECT_TRUE(back.tutoAndar);
    // These two flags stay false while their neighbours are true, which exposes a flag stored
    // under another one's key.
    EXPECT_FALSE(back.tutoSalto);
    EXPECT_FALSE(back.tutoLados);
    EXPECT_TRUE(back.tutoGiro);
    EXPECT_EQ(back.rotation, 270.0f);
    EXPECT_EQ(back.objectsStatus, data.objectsStatus);
}

TEST(UserGameData, MissingOrMistypedFieldsKeepDefaults) {
    // One entry of the wrong type voids the whole key list: "a" is a proper string with a value
    // beside it, yet no pair survives. The number 1 doesn't count as true either.
    const UserGameData data =
        UserGameData::Parse("{\"balls\":3,\"lastZ\":\"far\",\"allBalls\":1,\"_osKeys\":[\"a\",2],\"_osValues\":[true]}");
    EXPECT_EQ(data.balls, 3);
    EXPECT_EQ(data.lastZ, 0.2f);
    EXPECT_FALSE(data.allBalls);
    EXPECT_TRUE(data.objectsStatus.empty());
    EXPECT_EQ(UserGameData::Parse("{}").lastZ, 0.2f);
}

TEST(UserGameData, ResetGameGivesTheProgressOfANewGame) {
    // Every stored field starts away from its default, so one that ResetGame forgets shows up in
    // the text comparison. A new field needs a non-default value here too.
    UserGameData data = UserGameData::Parse(
        "{\"lastZ\":50,\"balls\":2,\"recuerdos\":4,\"allBalls\":true,\"tutoAndar\":true,\"tutoSalto\":true,"
        "\"tutoLados\":true,\"tutoGiro\":true,\"rotation\":90,\"_osKeys\":[\"a\"],\"_osValues\":[true]}");
    data.ResetGame();
    UserGameData fresh;
    EXPECT_EQ(data.ToString(), fresh.ToString());
    EXPECT_TRUE(data.objectsStatus.empty());
}

TEST(RotationQuarter, MapsAnglesToTheirQuarterTurn) {
    // Each quarter includes its upper edge: 45 gives 0 and 45.5 gives 90, 135 gives 90 and 135.01
    // gives 180. Past 315 the result wraps to 0. Angles outside one turn are brought into it
    // first: -60 counts as 300 and gives 270, 450 counts as 90.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},     {0.1f, 0.0f},     {45.0f, 0.0f},    {45.5f, 90.0f},   {90.0f, 90.0f},
        {135.0f, 90.0f},  {135.01f, 180.0f}, {225.0f, 180.0f}, {225.5f, 270.0f}, {300.0f, 270.0f},
        {315.0f, 270.0f}, {315.5f, 0.0f},   {350.0f, 0.0f},   {359.99f, 0.0f},  {-60.0f, 270.0f},
        {450.0f, 90.0f},
    };
    for (const auto& [angle, quarter] : cases) {
        EXPECT_EQ(RotationQuarter::FromAngle(angle), quarter) << "angle " << angle;
    }
}

TEST(RotationQuarter, NearestQuarterStaysInOneTurnAndSendsHalvesToTheEvenQuarter) {
    // Halves go to the even multiple of 90, unlike in FromAngle: 135 / 90 = 1.5 goes to 2, so 180
    // rather than 90, and 315 / 90 = 3.5 goes to 4, a full turn, so 0 rather than 270.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},     {-0.3f, 0.0f},    {359.7f, 0.0f},   {44.9f, 0.0f},    {45.0f, 0.0f},
        {135.0f, 180.0f}, {-135.0f, 180.0f}, {225.0f, 180.0f}, {315.0f, 0.0f},   {-90.0f, 270.0f},
        {450.0f, 90.0f},  {-360.0f, 0.0f},  {270.0004f, 270.0f},
    };
    for (const auto& [angle, quarter] : cases) {
        const float nearest = RotationQuarter::Nearest(angle);
        EXPECT_EQ(nearest, quarter) << "angle " << angle;
        // -0.0 equals 0.0, so the comparison above can't see a negative zero, which rounding a
        // small negative angle such as -0.3 can produce.
        EXPECT_FALSE(std::signbit(nearest)) << "angle " << angle;
    }
    // NaN has no nearest quarter and would spread through later arithmetic, so it gives 0.
    EXPECT_EQ(RotationQuarter::Nearest(std::nanf("")), 0.0f);
}

TEST(RotationQuarter, TransformAnglesAndTheRotationScaleRunOppositeWays) {
    using R = RotationQuarter::ROT_POS;
    // The table is checked in both directions. The match is exact, with no rounding or wrapping:
    // -90 is refused here, although Nearest turns it into 270.
    const std::pair<int, R> cases[] = {{0, R::NORMAL}, {90, R::IZQUIERDA}, {180, R::BOCABAJO}, {270, R::DERECHA}};
    for (const auto& [degrees, rot] : cases) {
        EXPECT_EQ(RotationQuarter::RotPosDeAngulo(degrees), static_cast<int>(rot)) << degrees;
        EXPECT_EQ(RotationQuarter::AnguloDeRotPos(static_cast<int>(rot)), static_cast<float>(degrees)) << degrees;
    }
    // Anything between quarter turns, a whole turn included, is no quarter turn.
    for (int degrees : {1, 89, 360, -90, 181})
        EXPECT_EQ(RotationQuarter::RotPosDeAngulo(degrees), RotationQuarter::ROT_NINGUNA) << degrees;
    // The way back can't tell "no quarter turn" from NORMAL, as both give 0: 89 degrees becomes
    // ROT_NINGUNA and then 0. A caller that needs the difference has to test for ROT_NINGUNA
    // first.
    EXPECT_EQ(RotationQuarter::AnguloDeRotPos(RotationQuarter::ROT_NINGUNA), 0.0f);
    EXPECT_EQ(RotationQuarter::AnguloDeRotPos(-1), 0.0f);
}
