// The text files and the asset manifest as levellint reads them.
#include <gtest/gtest.h>

#include <sstream>

#include "LevelLint.h"
#include "ResourceManifest.h"
#include "TextCatalog.h"

namespace inward::levellint {
namespace {

using nlohmann::json;

std::string Dump(const Problems& problems) {
    std::ostringstream s;
    problems.Print(s);
    return s.str();
}

// Takes a list of pairs and not a map, so a test can repeat a key and control the order. CDATA
// lets a text hold < or & unescaped, but it must not contain "]]>".
std::string Xml(const std::string& lang, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<textos>\n";
    for (const auto& [key, text] : entries) {
        xml += "\t<texto key=\"" + key + "\">\n\t\t<idioma lang=\"" + lang + "\"><![CDATA[" + text +
               "]]></idioma>\n\t</texto>\n";
    }
    return xml + "</textos>\n";
}

TEST(TextCatalog, ReadsKeysAndInnerTextAsTheGameDoes) {
    Problems problems;
    TextCatalog texts;
    texts.LoadText("es", Xml("es", {{"Ok", "Aceptar"}, {"vacio", ""}}) + "", "textos-es.xml", problems);
    texts.LoadText("de", "<textos><texto key=\"Ok\">OK</texto></textos>", "textos-de.xml", problems);
    EXPECT_TRUE(problems.Empty()) << Dump(problems);
    // Find returns a null pointer for a missing key, so each lookup is asserted before it is
    // dereferenced.
    ASSERT_NE(texts.Find("es", "Ok"), nullptr);
    EXPECT_EQ(*texts.Find("es", "Ok"), "Aceptar");
    ASSERT_NE(texts.Find("es", "vacio"), nullptr);  // an empty CDATA is a text, not a missing key
    EXPECT_EQ(*texts.Find("es", "vacio"), "");
    ASSERT_NE(texts.Find("de", "Ok"), nullptr);  // a bare inner text works as well
    EXPECT_EQ(*texts.Find("de", "Ok"), "OK");
}

TEST(TextCatalog, BrokenFilesAreReportedWithThePlace) {
    struct Case {
        std::string xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<textos>\n<texto key=\"a\"><idioma lang=\"fr\">x</idioma>\n</textos>",
         "textos-fr.xml:3: not well-formed XML"},
        {Xml("fr", {{"a", "un"}, {"a", "deux"}}), "key \"a\" appears twice; the game keeps the first"},
        {"<textos><texto>sans clef</texto></textos>", "a <texto> without a key"},
        {Xml("de", {{"a", "x"}}), "key \"a\" is marked lang=\"de\""},
    };
    for (const auto& c : cases) {
        Problems problems;
        TextCatalog texts;
        texts.LoadText("fr", c.xml, "textos-fr.xml", problems);
        EXPECT_TRUE(problems.Mentions(c.expected)) << c.expected << "\n" << Dump(problems);
    }
}

TEST(TextCatalog, MissingKeysAndEnglishCopiesAreReported) {
    std::vector<std::pair<std::string, std::string>> english;
    // Taking the keys from LevelLint itself keeps the English file complete when a required key is
    // added.
    for (const auto& key : LevelLint::RequiredTextKeys()) {
        english.emplace_back(key, "text of " + key);
    }
    for (int i = 1; i <= 40; ++i) {
        english.emplace_back("subtitle_" + std::to_string(i), "line " + std::to_string(i));
    }
    auto german = english;
    // Relies on "Ok" being the first of the required keys; a new first key there would break the
    // expected message below.
    german.erase(german.begin());            // drops "Ok"
    // Must come before the emplace_back, while subtitle_40 is still the last entry.
    german.back().second = "Zeile vierzig";  // subtitle_40 translated
    german.emplace_back("nur_deutsch", "nur hier");
    Problems problems;
    TextCatalog texts;
    // Both languages are loaded before CheckTexts, which compares them with each other:
    // nur_deutsch is missing from the English file only because the German one has it.
    texts.LoadText("en", Xml("en", english), "textos-en.xml", problems);
    texts.LoadText("de", Xml("de", german), "textos-de.xml", problems);
    LevelLint().CheckTexts(texts, problems);
    EXPECT_TRUE(problems.Mentions("textos-de.xml: key \"Ok\" is missing")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("textos-de.xml: key \"subtitle_1\" is the English text")) << Dump(problems);
    EXPECT_FALSE(problems.Mentions("key \"subtitle_40\" is the English text")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("textos-en.xml: key \"nur_deutsch\" exists in another language but not here"))
        << Dump(problems);
    EXPECT_FALSE(problems.Mentions("textos-en.xml: key \"Ok\"")) << Dump(problems);
}

TEST(ResourceManifest, ResourcesOfTheLevelAreLookedUpInTheManifest) {
    json panels = json::array();
    for (int k = 1; k <= 10; ++k) {
        panels.push_back({{"id", "sala_" + std::to_string(k)}});
    }
    // The note button names no sprite. Its images and sound follow from the "nota" value in
    // extraData, itself a JSON text inside a string.
    panels[3]["objetos"] = json::array({
        {{"name", "pulsador_4"},
         {"tipo", 0},
         {"spriteNormal", "pulsador"},
         {"spritePulsado", "pulsador_pulsado"},
         {"posZ", 1.0},
         {"audioClipKey", "zumbido"}},
        {{"name", "nota_4"}, {"tipo", 4}, {"posZ", 1.5}, {"extraData", "{\"nota\":\"sol\"}"}},
    });
    json resources = json::object();
    // Every panel's background is present, so the check at the end can demand silence about all of
    // them.
    for (int k = 1; k <= 10; ++k) {
        resources["Escenarios/sala_" + std::to_string(k)] = {{"file", "x.png"}, {"bytes", 1}};
    }
    for (int line = 1; line <= 40; ++line) {
        resources["Voces/" + std::to_string(line) + "_1"] = {{"file", "v.ogg"}, {"bytes", 1}};
    }
    resources["Voces/5_2"] = {{"file", "v.ogg"}, {"bytes", 1}};
    resources["Escenarios/elementos/pulsador"] = {{"file", "p.png"}, {"bytes", 1}};
    // sol_on is listed but sol_off and a sound for the note are not, which gives two separate
    // reports for one button.
    resources["Escenarios/elementos/btnotas/sol_on"] = {{"file", "n.png"}, {"bytes", 1}};
    resources["Sonidos/objetos/zumbido"] = {{"file", "z.ogg"}, {"bytes", 1}};
    const std::string text = json{{"resources", resources}}.dump();

    Problems problems;
    ResourceManifest manifest;
    ASSERT_TRUE(manifest.LoadText(text, "manifest.json", problems)) << Dump(problems);
    LevelLint lint;
    // CheckLevel has to run first and on the same object: it gathers the resources the level uses,
    // and CheckResources then looks them up.
    lint.CheckLevel(panels, json::array(), problems);
    // A separate collector keeps problems of this minimal level out of the resource results.
    Problems found;
    lint.CheckResources(manifest, found);
    EXPECT_TRUE(found.Mentions("sprite \"Escenarios/elementos/pulsador_pulsado\" is not in the manifest"))
        << Dump(found);
    EXPECT_TRUE(found.Mentions("sprite \"Escenarios/elementos/btnotas/sol_off\" is not in the manifest"))
        << Dump(found);
    EXPECT_TRUE(found.Mentions("note \"sol\" has no sound in the manifest")) << Dump(found);
    EXPECT_TRUE(found.Mentions("\"Voces/6_2\" is not in the manifest")) << Dump(found);
    EXPECT_FALSE(found.Mentions("Voces/5_2")) << Dump(found);
    // The closing quote in the pattern is needed: without it the text would also match the report
    // on pulsador_pulsado above.
    EXPECT_FALSE(found.Mentions("\"Escenarios/elementos/pulsador\"")) << Dump(found);
    EXPECT_FALSE(found.Mentions("zumbido")) << Dump(found);
    EXPECT_FALSE(found.Mentions("Escenarios/sala_")) << Dump(found);

    Problems bad;
    // Valid JSON, but without the "resources" key, so it must be refused and not taken for an
    // empty manifest.
    EXPECT_FALSE(ResourceManifest().LoadText("{\"files\": []}", "manifest.json", bad));
    EXPECT_TRUE(bad.Mentions("is no manifest")) << Dump(bad);
}

}  // namespace
}  // namespace inward::levellint
