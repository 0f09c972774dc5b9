/*
 * Pins down how level records are converted from and to JSON. Documents go through FromJson with
 * keys missing, unknown or of the wrong kind, and the results are compared with defaults or exact
 * values; ToJson and ToString are then checked for key order, integer enumerations and float text.
 * The nested records are mostly reached through a FondoData, so one call also exercises the
 * reading of its arrays. Reading is lenient by contract: a bad value costs only its own field, is
 * logged, and never throws in the cases tried here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "stage/FondoData.h"
#include "stage/PuzzleData.h"

namespace {

// Malformed text throws here, so a typing error in a test's literal shows up as an exception and
// cannot pass for a record full of defaults.
nlohmann::json Parse(const char* text) {
    return nlohmann::json::parse(text);
}

// Takes ordered_json because it iterates in insertion order. A plain nlohmann::json sorts its keys
// by name, and converting to it would lose the very order the tests compare.
std::vector<std::string> Keys(const nlohmann::ordered_json& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    return keys;
}

// Each array holds one empty object, so a record of that type is built without a single key and
// every value checked below is a default. Changing a default changes the meaning of documents that
// leave the key out.
TEST(LevelRecords, MissingKeysTakeTheTableDefaults) {
    const FondoData panel =
        FondoData::FromJson(Parse(R"({"objetos": [{}], "puerta": [{}], "limites": [{"actions": [{}]}],
        "palos": [{}], "triggers": [{}], "soundZones": [{}], "aroDatas": [{}], "loopData": [{}], "tripleTrigger": [{}],
        "musicTrigger": [{}]})"));
    EXPECT_EQ(panel.id, "");
    EXPECT_EQ(panel.resonance, FondoData::HALL_RESONANCE::open);
    EXPECT_EQ(panel.rotation, FondoData::ROT_POS::NORMAL);

    // at() throws when the array came out empty, so a record that was not built fails the test
    // instead of causing undefined behaviour.
    const BotonData& boton = panel.objetos.at(0);
    EXPECT_EQ(boton.tipo, BotonData::TIPO::PULSADOR);
    EXPECT_EQ(boton.baseRotationZ, BotonData::ROT_POS::NORMAL);
    EXPECT_TRUE(boton.sombraAnimada);
    EXPECT_FLOAT_EQ(boton.heightMultiplier, 1.0f);
    EXPECT_TRUE(boton.audioLoop);
    EXPECT_EQ(boton.groupId, "");
    EXPECT_EQ(boton.extraData, "");
    EXPECT_FALSE(boton.pulsado);
    EXPECT_FALSE(boton.inactive);
    EXPECT_TRUE(boton.actions.empty());

    const PuertaData& puerta = panel.puerta.at(0);
    EXPECT_EQ(puerta.cierre, PuertaData::CIERRE::ARRIBA);
    EXPECT_TRUE(puerta.audioLoop);
    EXPECT_EQ(puerta.lposvector, glm::vec3(0.0f));
    EXPECT_EQ(puerta.lrotvector, glm::vec3(0.0f));
    // Scale defaults to ones, unlike position and rotation, which default to zeros.
    EXPECT_EQ(puerta.lscalvector, glm::vec3(1.0f));
    EXPECT_FALSE(puerta.cerrada);

    const LimiteData& limite = panel.limites.at(0);
    EXPECT_EQ(limite.sentido, LimiteData::SENTIDO::DELANTE);
    EXPECT_EQ(limite.rotacion, BotonData::ROT_POS::NORMAL);
    const ActionData& action = limite.actions.at(0);
    EXPECT_EQ(action.type, ActionData::ACTION_TYPE::TURN_ON);
    EXPECT_EQ(action.repeat, ActionData::REPEAT_TYPE::ALWAYS);
    EXPECT_FALSE(action.triggered);

    EXPECT_TRUE(panel.palos.at(0).audioLoop);
    EXPECT_EQ(panel.palos.at(0).rotation, BotonData::ROT_POS::NORMAL);
    EXPECT_TRUE(panel.triggers.at(0).active);
    EXPECT_FALSE(panel.triggers.at(0).triggered);
    EXPECT_TRUE(panel.soundZones.at(0).audioLoop);
    EXPECT_TRUE(panel.aroDatas.at(0).isNormal);
    // A missing angle reads as 180, not 0, so code that relies on zero initialisation would get
    // another value than the reader gives.
    EXPECT_FLOAT_EQ(panel.aroDatas.at(0).rot, 180.0f);
    EXPECT_EQ(panel.loopData.at(0).ballsPicked, 0);
    EXPECT_EQ(panel.tripleTrigger.at(0).position2, glm::vec3(0.0f));

    const PuzzleData puzzle = PuzzleData::FromJson(Parse("{}"));
    EXPECT_EQ(puzzle.type, PuzzleData::TYPE::ROTATION);
    EXPECT_EQ(puzzle.requiredBalls, 0);
    EXPECT_FALSE(puzzle.solved);
}

TEST(LevelRecords, MissingArraysReadEmptyAndPresentFieldsAreKept) {
    const FondoData panel = FondoData::FromJson(Parse(R"({"id": "sala_7", "rotation": 180})"));
    EXPECT_EQ(panel.id, "sala_7");
    EXPECT_EQ(panel.rotation, FondoData::ROT_POS::BOCABAJO);
    EXPECT_TRUE(panel.objetos.empty());
    EXPECT_TRUE(panel.puerta.empty());
    EXPECT_TRUE(panel.limites.empty());
    EXPECT_TRUE(panel.loopData.empty());

    const BotonData boton = BotonData::FromJson(Parse(R"({"name": "b", "posZ": 1.5, "sombraAnimada": false,
        "lscalvector": {"x": 3}})"));
    EXPECT_EQ(boton.name, "b");
    EXPECT_FLOAT_EQ(boton.posZ, 1.5f);
    EXPECT_FALSE(boton.sombraAnimada);
    EXPECT_TRUE(boton.audioLoop);

    // A vector with missing components keeps those of the default.
    const PuertaData puerta = PuertaData::FromJson(Parse(R"({"lscalvector": {"x": 3}, "lposvector": {"y": -2.5}})"));
    // The default supplies what the document omits: {"x": 3} over (1, 1, 1) gives (3, 1, 1), and
    // {"y": -2.5} over (0, 0, 0) gives (0, -2.5, 0).
    EXPECT_EQ(puerta.lscalvector, glm::vec3(3.0f, 1.0f, 1.0f));
    EXPECT_EQ(puerta.lposvector, glm::vec3(0.0f, -2.5f, 0.0f));
}

TEST(LevelRecords, UnknownKeysAreIgnoredOnReadAndNotWritten) {
    const BotonData plain = BotonData::FromJson(Parse(R"({"name": "b", "tipo": 2})"));
    const BotonData extra = BotonData::FromJson(Parse(R"({"comentario": "x", "name": "b", "futuro": {"a": [1]},
        "tipo": 2, "Name": "otro", "pulsado ": true})"));
    // Keys match exactly. Were case ignored, "Name" could replace "b" with "otro"; were the
    // trailing space in "pulsado " trimmed, the flag would become true. Either would break this
    // equality.
    EXPECT_EQ(extra, plain);
    const auto written = extra.ToJson();
    EXPECT_FALSE(written.contains("comentario"));
    EXPECT_FALSE(written.contains("futuro"));
    EXPECT_FALSE(written.contains("Name"));
}

TEST(LevelRecords, WrongKindsKeepTheDefaultWithoutThrowing) {
    // One document with its expectations. The check is a plain function pointer, so the lambdas in
    // the table cannot capture anything and see only the panel passed in.
    struct Case {
        const char* json;
        void (*check)(const FondoData&);
        const char* logged;  // the field the log line names
    };
    const Case cases[] = {
        {R"({"id": 12})", [](const FondoData& f) { EXPECT_EQ(f.id, ""); }, "id"},
        {R"({"id": null, "rotation": "90"})",
         [](const FondoData& f) { EXPECT_EQ(f.rotation, FondoData::ROT_POS::NORMAL); }, "rotation"},
        {R"({"rotation": 90.5})", [](const FondoData& f) { EXPECT_EQ(f.rotation, FondoData::ROT_POS::NORMAL); },
         "rotation"},
        {R"({"resonance": true})", [](const FondoData& f) { EXPECT_EQ(f.resonance, FondoData::HALL_RESONANCE::open); },
         "resonance"},
        {R"({"objetos": {"name": "b"}})", [](const FondoData& f) { EXPECT_TRUE(f.objetos.empty()); }, "objetos"},
        {R"({"objetos": [{"sombraAnimada": "no", "heightMultiplier": "2", "posZ": [1]}]})",
         [](const FondoData& f) {
             // An ASSERT that fails inside a lambda leaves only that lambda; it guards the
             // indexing below, and the loop still goes on to its log check.
             ASSERT_EQ(f.objetos.size(), 1u);
             EXPECT_TRUE(f.objetos[0].sombraAnimada);
             EXPECT_FLOAT_EQ(f.objetos[0].heightMultiplier, 1.0f);
             EXPECT_FLOAT_EQ(f.objetos[0].posZ, 0.0f);
         },
         "heightMultiplier"},
        // A record that is no object keeps its place, so the merge by position stays aligned.
        {R"({"objetos": [5, "b", {"name": "tercero"}]})",
         [](const FondoData& f) {
             ASSERT_EQ(f.objetos.size(), 3u);
             EXPECT_EQ(f.objetos[0], BotonData{});
             EXPECT_EQ(f.objetos[1], BotonData{});
             EXPECT_EQ(f.objetos[2].name, "tercero");
         },
         "BotonData"},
        {R"({"objetos": [{"actions": "TURN_ON"}]})",
         [](const FondoData& f) { EXPECT_TRUE(f.objetos.at(0).actions.empty()); }, "actions"},
        {R"({"puerta": [{"triggerOn": ["a", 3], "lposvector": [1, 2, 3], "lscalvector": {"x": "big", "y": 2}}]})",
         [](const FondoData& f) {
             const PuertaData& p = f.puerta.at(0);
             // Nothing is kept of ["a", 3], not even the string. Vectors are stricter and looser
             // at once: a JSON array is refused as a whole, but in an object each component stands
             // alone, so y takes 2 while x, given as text, stays 1.
             EXPECT_TRUE(p.triggerOn.empty());
             EXPECT_EQ(p.lposvector, glm::vec3(0.0f));
             EXPECT_EQ(p.lscalvector, glm::vec3(1.0f, 2.0f, 1.0f));
         },
         "lposvector"},
        {R"({"loopData": [{"ballsPicked": 10000000000, "fragmentsPicked": -1.5}]})",
         [](const FondoData& f) {
             // Neither number is squeezed into the field: 10000000000 does not fit 32 bits and
             // -1.5 has a fraction, so both counters stay 0 instead of wrapping or being cut to
             // -1.
             EXPECT_EQ(f.loopData.at(0).ballsPicked, 0);
             EXPECT_EQ(f.loopData.at(0).fragmentsPicked, 0);
         },
         "ballsPicked"},
        {R"({"aroDatas": [{"rot": "90"}], "triggers": [{"active": 0}]})",
         [](const FondoData& f) {
             // Kinds are not converted into each other: the text "90" is no angle and the number 0
             // is no false, so the defaults 180 and true remain.
             EXPECT_FLOAT_EQ(f.aroDatas.at(0).rot, 180.0f);
             EXPECT_TRUE(f.triggers.at(0).active);
         },
         "active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Created anew for each case, so the log check at the end of the pass is about this
        // document and not an earlier one.
        const stage_test::LogCapture log;
        // Declared outside the macro, which wraps its statement in a block of its own; a panel
        // declared in there would be gone before the check.
        FondoData panel;
        ASSERT_NO_THROW(panel = FondoData::FromJson(Parse(c.json)));
        c.check(panel);
        // Only one name is looked for even where a document has several bad fields. The case with
        // "sombraAnimada", "heightMultiplier" and "posZ" looks for the second alone.
        EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    }
    // A panel that is no object at all.
    EXPECT_EQ(FondoData::FromJson(Parse("[1, 2]")), FondoData{});
    // The document is valid JSON, a lone string, so Parse succeeds and FromJson itself has to cope
    // with the wrong kind.
    EXPECT_EQ(PuzzleData::FromJson(Parse("\"puzzle\"")), PuzzleData{});
}

// The integers are the file format: renumbering an enumerator would silently change the meaning of
// existing documents. Rotations are stored in degrees, with 90, 180 and 270 for the turned
// positions and values such as -1 and 181 for the special ones.
TEST(LevelRecords, EnumerationsAreReadAndWrittenAsTheirIntegers) {
    const FondoData panel = FondoData::FromJson(Parse(R"({"resonance": 0, "rotation": -1,
        "objetos": [{"tipo": 7, "baseRotationZ": 181, "actions": [{"type": 24, "repeat": 1}, {"type": 34}, {"type": 18}]},
                    {"tipo": 5, "baseRotationZ": 270}, {"tipo": 2, "baseRotationZ": 90}],
        "puerta": [{"cierre": 5}], "limites": [{"sentido": -1, "rotacion": 180}, {"sentido": 1}],
        "palos": [{"rotation": 90}]})"));
    // 0 is the value that differs from the default here: a panel without the key reads as open, so
    // this check fails if the field is skipped.
    EXPECT_EQ(panel.resonance, FondoData::HALL_RESONANCE::close);
    EXPECT_EQ(panel.rotation, FondoData::ROT_POS::UNDEFINED);
    EXPECT_EQ(panel.objetos[0].tipo, BotonData::TIPO::FRAGMENTO);
    EXPECT_EQ(panel.objetos[0].baseRotationZ, BotonData::ROT_POS::NINGUNA);
    EXPECT_EQ(panel.objetos[0].actions[0].type, ActionData::ACTION_TYPE::TRIGGER_PUERTA_CARA);
    EXPECT_EQ(panel.objetos[0].actions[0].repeat, ActionData::REPEAT_TYPE::ONCE);
    EXPECT_EQ(panel.objetos[0].actions[1].type, ActionData::ACTION_TYPE::END_MNEMOSYNE);
    EXPECT_EQ(panel.objetos[0].actions[2].type, ActionData::ACTION_TYPE::TRIGGER);
    EXPECT_EQ(panel.objetos[1].tipo, BotonData::TIPO::ENTRADA_TELETRANSPORTE);
    EXPECT_EQ(panel.objetos[1].baseRotationZ, BotonData::ROT_POS::IZQUIERDA);
    EXPECT_EQ(panel.objetos[2].tipo, BotonData::TIPO::INTERRUPTOR_LUZ);
    EXPECT_EQ(panel.objetos[2].baseRotationZ, BotonData::ROT_POS::DERECHA);
    EXPECT_EQ(panel.puerta[0].cierre, PuertaData::CIERRE::LADOS);
    EXPECT_EQ(panel.limites[0].sentido, LimiteData::SENTIDO::NONE);
    EXPECT_EQ(panel.limites[0].rotacion, BotonData::ROT_POS::BOCABAJO);
    EXPECT_EQ(panel.limites[1].sentido, LimiteData::SENTIDO::DETRAS);
    EXPECT_EQ(panel.palos[0].rotation, BotonData::ROT_POS::DERECHA);

    const auto json = panel.ToJson();
    // The json object is const, so operator[] cannot insert a missing key; each key looked up here
    // must have been written by ToJson.
    EXPECT_EQ(json["rotation"], -1);
    EXPECT_EQ(json["resonance"], 0);
    EXPECT_EQ(json["objetos"][0]["baseRotationZ"], 181);
    EXPECT_EQ(json["objetos"][0]["actions"][0]["type"], 24);
    EXPECT_EQ(json["limites"][0]["sentido"], -1);
    // Guards against writing the enumerator's name or a float such as 5.0, which the comparisons
    // with plain integers above would not tell apart from 5.
    EXPECT_TRUE(json["puerta"][0]["cierre"].is_number_integer());

    // Values outside the enumerations are carried through unchanged; LevelValidation reports them.
    const BotonData odd = BotonData::FromJson(Parse(R"({"tipo": 12, "baseRotationZ": 45})"));
    // No clamping and no fallback to the default: 12 and 45 come out as they went in, so reading
    // and saving a document does not destroy a value that the enumeration lacks.
    EXPECT_EQ(odd.ToJson()["tipo"], 12);
    EXPECT_EQ(odd.ToJson()["baseRotationZ"], 45);
}

TEST(LevelRecords, EveryFieldIsWrittenInDeclarationOrder) {
    using Order = std::vector<std::string>;
    // One element per array is enough to make ToJson write each nested record type with all its
    // keys; an empty array would leave nothing to inspect.
    const FondoData panel = FondoData::FromJson(Parse(R"({"objetos": [{"actions": [{}]}], "puerta": [{}],
        "limites": [{}], "palos": [{}], "triggers": [{}], "tripleTrigger": [{}], "musicTrigger": [{}],
        "soundZones": [{}], "aroDatas": [{}], "loopData": [{}]})"));
    const auto json = panel.ToJson();
    // Compares names, number and order at once, so adding, renaming or moving a field in a record
    // means changing its list here too. The state that play changes is written even when it still
    // has its default.
    EXPECT_EQ(Keys(json), (Order{"id", "resonance", "objetos", "puerta", "limites", "palos", "rotation", "triggers",
                                 "tripleTrigger", "musicTrigger", "soundZones", "aroDatas", "loopData"}));
    EXPECT_EQ(Keys(json["objetos"][0]),
              (Order{"name", "tipo", "baseRotationZ", "sombraAnimada", "spriteNormal", "spritePulsado", "posZ", "posX",
                     "actions", "heightMultiplier", "hitOffsetY", "audioClipKey", "audioLoop", "groupId", "extraData",
                     "pulsado", "inactive"}));
    EXPECT_EQ(Keys(json["objetos"][0]["actions"][0]), (Order{"type", "target", "repeat", "data", "triggered"}));
    EXPECT_EQ(Keys(json["puerta"][0]),
              (Order{"name", "cierre", "spriteNormal", "spriteNormalDos", "posZ", "posX", "triggerOn", "triggerOff",
                     "puzzleAsociado", "audioClipKey", "audioLoop", "lposvector", "lrotvector", "lscalvector",
                     "cerrada", "abriertaPrimeraVez"}));
    EXPECT_EQ(Keys(json["puerta"][0]["lscalvector"]), (Order{"x", "y", "z"}));
    EXPECT_EQ(Keys(json["limites"][0]), (Order{"posZ", "sentido", "rotacion", "actions"}));
    EXPECT_EQ(Keys(json["palos"][0]), (Order{"name", "rotation", "spriteBasePalo", "posZ", "posX", "audioClipKey",
                                             "audioLoop", "activo", "recogido"}));
    EXPECT_EQ(Keys(json["triggers"][0]),
              (Order{"name", "conditions", "conditionsOff", "actions", "active", "triggered"}));
    EXPECT_EQ(Keys(json["tripleTrigger"][0]),
              (Order{"name", "png1", "png2", "png3", "conditions1", "conditions2", "conditions3", "position1",
                     "position2", "position3", "actions", "triggered1", "triggered2", "triggered3"}));
    EXPECT_EQ(Keys(json["musicTrigger"][0]), (Order{"name", "conditions", "actions", "posZ", "posX", "triggered"}));
    EXPECT_EQ(Keys(json["soundZones"][0]), (Order{"name", "posZ", "posX", "audioClipKey", "audioLoop"}));
    EXPECT_EQ(Keys(json["aroDatas"][0]), (Order{"name", "actions", "isNormal", "rot", "inactive"}));
    EXPECT_EQ(Keys(json["loopData"][0]), (Order{"name", "inactive", "ballsPicked", "fragmentsPicked", "bola1", "bola2",
                                                "bola3", "frag1", "frag2", "frag3"}));
    // A default-constructed puzzle writes all its keys, which shows that defaults are not left out
    // to shorten the file.
    EXPECT_EQ(Keys(PuzzleData{}.ToJson()),
              (Order{"id", "type", "requiredBalls", "puertaAsociada", "solved", "solved1", "solved2", "pos1Off",
                     "pos1On", "pos2Off", "pos2On", "ballsPositioned"}));
}

TEST(LevelRecords, FloatsAreWrittenAsTheirShortestDecimalAndReadBackExactly) {
    BotonData boton;
    // 0.2f widened to double is 0.20000000298..., and writing that would fill the files with noise
    // digits. The expected text is the shortest one that still names the same float.
    boton.posZ = 0.2f;
    boton.posX = -1.0f;
    boton.hitOffsetY = 0.1f + 0.2f;
    const auto json = boton.ToJson();
    EXPECT_EQ(json["posZ"].dump(), "0.2");
    // The ".0" keeps a whole number recognisable as a float in the file.
    EXPECT_EQ(json["posX"].dump(), "-1.0");
    // Exact equality, not a tolerance: the short text must lead back to the same float, including
    // the computed sum in hitOffsetY.
    EXPECT_EQ(BotonData::FromJson(nlohmann::json::parse(json.dump())), boton);

    PuertaData puerta;
    puerta.lposvector = {0.3f, -1.7f, 1e-3f};
    EXPECT_EQ(puerta.ToJson()["lposvector"].dump(), R"({"x":0.3,"y":-1.7,"z":0.001})");
}

TEST(LevelRecords, ToStringIsCompactJsonOfTheWholeRecord) {
    FondoData panel;
    panel.id = "sala_a";
    panel.objetos.push_back(BotonData::FromJson(Parse(R"({"name": "b", "actions": [{"type": 3}]})")));
    const std::string text = panel.ToString();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Works as a test for compact output because no text value in this panel contains a colon
    // followed by a space.
    EXPECT_EQ(text.find(": "), std::string::npos);
    // With start position 0 this is a prefix test. The resonance of 1 is the default, written
    // although the panel never set it.
    EXPECT_EQ(text.rfind(R"({"id":"sala_a","resonance":1,"objetos":[{"name":"b")", 0), 0u) << text;
    // The printed text is a full document, not a summary: parsed again, it gives an equal record.
    EXPECT_EQ(FondoData::FromJson(Parse(text.c_str())), panel);

    PuzzleData puzzle;
    puzzle.id = "p";
    puzzle.type = PuzzleData::TYPE::ROTATE_BALL;
    // The adjacent raw literals join into one string, so the whole output is compared character by
    // character; ROTATE_BALL appears as its integer 5.
    EXPECT_EQ(puzzle.ToString(), R"({"id":"p","type":5,"requiredBalls":0,"puertaAsociada":"","solved":false,)"
                                 R"("solved1":false,"solved2":false,"pos1Off":"","pos1On":"","pos2Off":"","pos2On":"",)"
                                 R"("ballsPositioned":0})");
}

}  // namespace
