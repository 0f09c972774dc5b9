// The texts table: loading, lookups, placeholders, label refresh, the time format, the authoring aid.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "toolkit/LanguageHelper.h"
#include "toolkit/LocalizableText.h"
#include "toolkit/Textos.h"
#include "toolkit/base/LogCapture.h"

using Quillfen::Textos::LanguageHelper;
using Quillfen::Textos::LocalizableText;
using Quillfen::Textos::Textos;

namespace {

// Reads in binary so that carriage returns and line feeds compare exactly as written. A file that
// cannot be opened gives an empty string, so existence has to be checked separately.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TextosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is static and outlives each test, so it is emptied here as well as in
        // TearDown; the tests that run without this fixture could otherwise leave texts behind or
        // find some.
        Textos::Reset();
        // Load paths such as Textos/textos-es are resolved under this root and carry no file
        // extension.
        engine_.Use<engine::Resources>().setRoot(std::filesystem::path(INWARD_TEST_FIXTURES) / "toolkit");
    }
    void TearDown() override { Textos::Reset(); }

    engine::Engine engine_;
};

// A fresh folder under the system's temporary one, removed afterwards.
class TempFolder {
public:
    // The name combines the seed with the running test's name, so tests in one run do not share a
    // folder. It can be built only inside a test, since current_test_info() is null elsewhere. A
    // leftover folder of the same name is deleted first.
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("inward_textos_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST_F(TextosTest, LoadsEveryTextoWithItsInnerText) {
    EXPECT_FALSE(Textos::loaded());
    Textos::init("es", "Textos/textos-es");
    ASSERT_TRUE(Textos::loaded());
    EXPECT_EQ(Textos::count(), 7u);
    EXPECT_EQ(Textos::getText("txtPulsaMobile"), "Toca la pantalla");
    // The ampersand and angle brackets arrive as plain characters, not as entities or markup.
    EXPECT_EQ(Textos::getText("soloEspanol"), "Sólo en español & <marcas>");
    // Without the idioma wrapper, and across lines.
    EXPECT_EQ(Textos::getText("desnudo"), "Texto sin idioma");
    EXPECT_EQ(Textos::getText("dosLineas"), "Línea uno\nLínea dos");
}

TEST_F(TextosTest, DuplicateKeyKeepsTheFirstTextAndLogs) {
    // Capturing starts before init because the duplicate is reported while loading, not on lookup.
    LogCapture log;
    Textos::init("es", "Textos/textos-es");
    EXPECT_EQ(Textos::getText("txtJugar"), "Jugar");
    EXPECT_TRUE(log.Contains("Error en key txtJugar\n"));
}

TEST_F(TextosTest, MissingKeyGivesNoneAndLogs) {
    Textos::init("es", "Textos/textos-es");
    // Capturing starts after init, so the message can come only from the lookup.
    LogCapture log;
    EXPECT_EQ(Textos::getText("noExiste"), std::nullopt);
    EXPECT_TRUE(log.Contains("No existe la clave noExiste\n"));
}

TEST(TextosNoEngine, InitWithoutAnEngineLogsAndKeepsTheTable) {
    // This test cannot use the fixture, which would create an engine, so it has to empty the table
    // itself.
    Textos::Reset();
    LogCapture log;
    Textos::init("es", "Textos/textos-es");
    EXPECT_FALSE(Textos::loaded());
    EXPECT_TRUE(log.Contains("no engine"));
}

TEST_F(TextosTest, LookupBeforeAnyLoadGivesNone) {
    LogCapture log;
    // An empty table gives the same answer and the same message as a table that lacks the key, so
    // callers need no separate check for loading.
    EXPECT_EQ(Textos::getText("txtJugar"), std::nullopt);
    EXPECT_TRUE(log.Contains("No existe la clave txtJugar\n"));
}

TEST_F(TextosTest, EmptyCDataIsAnEmptyTextNotNone) {
    Textos::init("es", "Textos/textos-es");
    const auto text = Textos::getText("vacio");
    // A present but empty text differs from none; the ASSERT also guards the dereference after it.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

TEST_F(TextosTest, PlaceholdersAreReplacedEverywhereInMapOrder) {
    Textos::init("es", "Textos/textos-es");
    // m's value brings a %n% in after n was replaced: it stays, as does the unknown %x%.
    EXPECT_EQ(Textos::getText("bolas", {{"n", "3"}, {"m", "%n%"}}), "Tienes 3 bolas de 3; faltan %n% y %x%");
    // Without pairs the markers stay in the text as they are.
    EXPECT_EQ(Textos::getText("bolas", {}), "Tienes %n% bolas de %n%; faltan %m% y %x%");
    // The missing key is settled before any replacement, so the result is none and not an empty
    // string.
    EXPECT_EQ(Textos::getText("noExiste", {{"n", "3"}}), std::nullopt);
}

TEST_F(TextosTest, TextoWithoutKeyStopsTheLoadAndKeepsTheTextsBeforeIt) {
    LogCapture log;
    // The load is not rolled back: the two texts before the faulty entry remain and tercero, which
    // comes after it, is not found. A file that cannot be parsed behaves differently and leaves
    // the previous table whole.
    Textos::init("es", "Textos/textos-sinclave");
    EXPECT_EQ(Textos::count(), 2u);
    EXPECT_EQ(Textos::getText("primero"), "Uno");
    EXPECT_EQ(Textos::getText("segundo"), "Dos");
    EXPECT_EQ(Textos::getText("tercero"), std::nullopt);
    EXPECT_TRUE(log.Contains("without key"));
}

TEST_F(TextosTest, SwitchingLanguageReplacesTheWholeTable) {
    Textos::init("es", "Textos/textos-es");
    LogCapture log;
    Textos::init("en", "Textos/textos-en");
    // The number is the size of the old table at the moment it is cleared.
    EXPECT_TRUE(log.Contains("Limpiamos diccionario -> 7\n"));
    EXPECT_EQ(Textos::getText("txtJugar"), "Play");
    // A text that exists only in Spanish gives none in English; nothing of the old language shows
    // through.
    EXPECT_EQ(Textos::getText("soloEspanol"), std::nullopt);
    EXPECT_EQ(Textos::getText("vacio"), std::nullopt);
    // And back: the file is read again, not served from a stale cache.
    Textos::init("es", "Textos/textos-es");
    EXPECT_EQ(Textos::getText("txtJugar"), "Jugar");
    // Loading leaves nothing in the resource cache, which is why a second init of the same
    // language reads the file again.
    EXPECT_EQ(engine_.Use<engine::Resources>().cachedCount(), 0u);
}

TEST_F(TextosTest, MissingOrMalformedFileKeepsThePreviousTable) {
    Textos::init("es", "Textos/textos-es");
    // For both paths to pass, the old table must not be cleared until the new file has been found
    // and parsed.
    for (const char* path : {"Textos/textos-xx", "Textos/textos-roto"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        Textos::init("xx", path);
        EXPECT_TRUE(log.Contains("the texts stay as they were"));
        EXPECT_EQ(Textos::count(), 7u);
        EXPECT_EQ(Textos::getText("txtJugar"), "Jugar");
    }
}

TEST_F(TextosTest, ADeepOrHugeFileIsRefusedAndThePreviousTableKept) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Textos");
    engine_.Use<engine::Resources>().setRoot(folder.path());
    // A small valid file supplies the table that must survive the refusals. The stream is a
    // temporary and closes at the end of this statement, so the text is on disk before init reads
    // it.
    std::ofstream(folder.path() / "Textos" / "textos-es.xml")
        << "<textos><texto key=\"txtJugar\"><idioma lang=\"es\"><![CDATA[Jugar]]></idioma></texto></textos>";
    Textos::init("es", "Textos/textos-es");
    ASSERT_EQ(Textos::getText("txtJugar"), "Jugar");
    {
        // A hundred thousand levels inside one texto: far past any stack a recursive walk could use.
        std::ofstream deep(folder.path() / "Textos" / "textos-de.xml");
        // The enclosing braces matter: they close the stream, and so flush it, before init opens
        // the file. The same holds for the large file below.
        deep << "<textos><texto key=\"txtJugar\">";
        for (int i = 0; i < 100000; ++i) deep << "<b>";
        deep << "x";
        for (int i = 0; i < 100000; ++i) deep << "</b>";
        deep << "</texto></textos>";
    }
    {
        std::ofstream huge(folder.path() / "Textos" / "textos-fr.xml");
        // Five times 1024 * 1024 characters in a single text. The markup is well formed and flat,
        // so size is the one reason left for refusing it.
        huge << "<textos><texto key=\"txtJugar\"><![CDATA[" << std::string(5u * 1024u * 1024u, 'a')
             << "]]></texto></textos>";
    }
    for (const char* lang : {"de", "fr"}) {
        SCOPED_TRACE(lang);
        LogCapture log;
        Textos::init(lang, std::string("Textos/textos-") + lang);
        EXPECT_TRUE(log.Contains("the texts stay as they were"));
        EXPECT_EQ(Textos::getText("txtJugar"), "Jugar");
    }
    // Nesting within the bound still gives the whole inner text, in document order.
    std::ofstream(folder.path() / "Textos" / "textos-it.xml")
        << "<textos><texto key=\"k\"><a>uno<b>dos<c>tres</c></b>cuatro</a><d/>cinco</texto></textos>";
    Textos::init("it", "Textos/textos-it");
    // cuatro follows the closed b element, so the walk has to return to the parent's remaining
    // text after its children. The empty d adds nothing.
    EXPECT_EQ(Textos::getText("k"), "unodostrescuatrocinco");
}

TEST_F(TextosTest, UpdateTextosRefreshesLabelsByObjectNameInactiveIncluded) {
    Textos::init("es", "Textos/textos-es");
    engine::GameObject& canvas = engine_.scene().CreateGameObject("Canvas");
    // The object's name is the key: UpdateTextos looks up txtJugar and ignores the text the label
    // already holds.
    engine::GameObject& play = engine_.scene().CreateGameObject("txtJugar", &canvas);
    auto& playLabel = play.AddComponent<engine::Text>();
    playLabel.setText("?");
    engine::GameObject& hidden = engine_.scene().CreateGameObject("Panel", &canvas);
    // Deactivates the parent, so the hint below it is reached only if the refresh also visits
    // inactive branches.
    hidden.SetActive(false);
    // The refresh changes this name to txtPulsaMobile and shows the text of that key, so it writes
    // to the object as well as to its label.
    engine::GameObject& hint = engine_.scene().CreateGameObject("txtPulsa", &hidden);
    auto& hintLabel = hint.AddComponent<engine::Text>();
    hintLabel.setText("?");
    engine::GameObject& unknown = engine_.scene().CreateGameObject("sinTraduccion", &canvas);
    auto& unknownLabel = unknown.AddComponent<engine::Text>();
    unknownLabel.setText("como estaba");

    LogCapture log;
    Textos::UpdateTextos(canvas);

    EXPECT_EQ(playLabel.text(), "Jugar");
    EXPECT_EQ(hint.name(), "txtPulsaMobile");
    EXPECT_EQ(hintLabel.text(), "Toca la pantalla");
    // A label without a translation keeps its text; the missing key is just logged.
    EXPECT_EQ(unknownLabel.text(), "como estaba");
    // rfind with position 0 can match only at the start, so this checks that the log begins with
    // the line.
    EXPECT_EQ(log.text().rfind("UpdateTextos\n", 0), 0u);
    EXPECT_TRUE(log.Contains("No existe la clave sinTraduccion\n"));
    // The renamed object keeps its new name for the next refresh.
    Textos::init("en", "Textos/textos-en");
    Textos::UpdateTextos(canvas);
    EXPECT_EQ(hintLabel.text(), "Tap the screen");
}

TEST(TextosTime, GetFormattedTime) {
    struct Case {
        double seconds;
        const char* expected;
    };
    // 360000 seconds are 100 hours, or four days and 4 hours, so 04 remains. 59.9996 rounds to
    // 60000 ms and becomes a full minute; 59.9994 rounds to 59999 ms and its fraction is then cut.
    // -61 is minus one minute and minus one second, each part printed with its sign.
    const Case cases[] = {
        {3725.5, "01:02:05"},   // one hour, two minutes, five and a half seconds
        {90000.0, "01:00:00"},  // whole days dropped
        {0.0, "00:00:00"},
        {59.9996, "00:01:00"},  // rounded to whole milliseconds first
        {59.9994, "00:00:59"},
        {360000.0, "04:00:00"},
        {-61.0, "00:-01:-01"},  // components keep the span's sign
        {1e300, "00:00:00"},    // beyond a time span
    };
    for (const Case& c : cases) EXPECT_EQ(Textos::GetFormattedTime(c.seconds), c.expected) << c.seconds;
}

TEST_F(TextosTest, AddKeyToFileEscapesAHostileKeyAndTheFileStillLoads) {
    TempFolder folder;
    const auto file = folder.path() / "Textos" / "textos-es.xml";
    std::filesystem::create_directories(file.parent_path());
    // Works on a copy, because AddKeyToFile rewrites the file it is given.
    std::filesystem::copy_file(std::filesystem::path(INWARD_TEST_FIXTURES) / "toolkit/Textos/textos-es.xml", file);

    // The key is written twice, as an attribute and as CDATA text, and each place has its own
    // danger: the quotes and angle bracket could end the attribute and the tag, and ]]> would end
    // the CDATA section early.
    const std::string hostile = "a\"b' x=\"1\"><texto key=\"inyectada\">&amp;<]]>fin";
    ASSERT_TRUE(Textos::AddKeyToFile(hostile, file));
    ASSERT_TRUE(Textos::AddKeyToFile("sencilla", file));

    const std::string written = ReadFile(file);
    // Pins the layout byte for byte, including the carriage return before the new entry and the
    // root's closing tag put back after it.
    EXPECT_NE(written.find("\r\t<texto key=\"sencilla\">\n\t\t <idioma lang=\"es\"><![CDATA[sencilla]]></idioma>\n"
                           "\t</texto>\n</textos>\n"),
              std::string::npos);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(written.c_str()));
    std::size_t textos = 0;
    for (pugi::xml_node texto : doc.child("textos").children("texto")) {
        ++textos;
        // Had the key broken out of its attribute, the parser would see an extra texto or a stray
        // x attribute here.
        EXPECT_STRNE(texto.attribute("key").value(), "inyectada");
        EXPECT_FALSE(texto.attribute("x"));
    }
    // Eight entries in the copied file plus the two added. The eight are one more than the seven
    // keys loaded from it, because txtJugar appears twice.
    EXPECT_EQ(textos, 10u);

    engine_.Use<engine::Resources>().setRoot(folder.path());
    Textos::init("es", "Textos/textos-es");
    // Full circle: the key read back from the attribute finds the text read back from the CDATA,
    // and both equal the original string.
    EXPECT_EQ(Textos::getText(hostile), hostile);
    EXPECT_EQ(Textos::getText("sencilla"), "sencilla");
    EXPECT_EQ(Textos::getText("txtJugar"), "Jugar");
    EXPECT_EQ(Textos::getText("inyectada"), std::nullopt);
}

TEST_F(TextosTest, AddKeyToFileRefusesWhatItCannotWriteSafely) {
    TempFolder folder;
    const auto file = folder.path() / "textos-es.xml";
    // A missing file is refused and not created.
    EXPECT_FALSE(Textos::AddKeyToFile("clave", file));  // no file
    EXPECT_FALSE(std::filesystem::exists(file));

    // There is no closing textos tag, so there is no place to insert before; the file must stay as
    // it was, byte for byte.
    const std::string unclosed = "<textos>\n\t<texto key=\"a\">A</texto>\n";
    std::ofstream(file, std::ios::binary) << unclosed;
    EXPECT_FALSE(Textos::AddKeyToFile("clave", file));
    EXPECT_EQ(ReadFile(file), unclosed);

    const std::string oneLine = "<textos><texto key=\"a\">A</texto></textos>\n\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << oneLine;
    // XML 1.0 has no legal form for this control character, not even escaped, so the key is
    // refused before the file is touched.
    EXPECT_FALSE(Textos::AddKeyToFile(std::string("con\x01control"), file));
    EXPECT_EQ(ReadFile(file), oneLine);
    // A root closed on the same line as its content, and blank lines after it, still take the key.
    ASSERT_TRUE(Textos::AddKeyToFile("b", file));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadFile(file).c_str()));
    // One entry from before and one new.
    EXPECT_EQ(std::distance(doc.child("textos").children("texto").begin(), doc.child("textos").children("texto").end()), 2);
}

TEST_F(TextosTest, AddKeyToFileWithoutPathWritesTheSpanishSourceUnderTheDataPath) {
    TempFolder folder;
    const auto file = folder.path() / "Common/Resources/Textos/textos-es.xml";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "<textos>\n</textos>\n";
    // The data path is static, so its old value is kept for restoring.
    const auto previous = Textos::dataPath();
    Textos::setDataPath(folder.path());
    const bool added = Textos::AddKeyToFile("nueva");
    // Restored before the ASSERT: a failing ASSERT leaves the function at once and would pass the
    // temporary path on to later tests.
    Textos::setDataPath(previous);
    ASSERT_TRUE(added);
    EXPECT_NE(ReadFile(file).find("<![CDATA[nueva]]>"), std::string::npos);
}

TEST_F(TextosTest, LocalizableTextTakesItsKeyFromTheAuthoredLabel) {
    Textos::init("es", "Textos/textos-es");
    engine::GameObject& object = engine_.scene().CreateGameObject("boton");
    auto& label = object.AddComponent<engine::Text>();
    // The label has to hold the key before LocalizableText is added, since the component takes its
    // key from that text.
    label.setText("txtJugar");
    auto& localizable = object.AddComponent<LocalizableText>();
    EXPECT_EQ(localizable.txtField(), &label);
    EXPECT_EQ(localizable.key(), "txtJugar");
    localizable.ResetText();
    EXPECT_EQ(label.text(), "Jugar");
    // The key was kept: the label's new text does not become the key.
    Textos::init("en", "Textos/textos-en");
    localizable.ResetText();
    EXPECT_EQ(label.text(), "Play");

    // With an unknown key ResetText empties the label, whereas UpdateTextos leaves the old text in
    // place.
    localizable.setKey("noExiste");
    localizable.ResetText();
    EXPECT_EQ(label.text(), "");
}

TEST_F(TextosTest, LocalizableTextWithoutLabelDoesNothing) {
    engine::GameObject& object = engine_.scene().CreateGameObject("sinTexto");
    auto& localizable = object.AddComponent<LocalizableText>();
    LogCapture log;
    // With no label beside it the component has nothing to write to; it logs, and its key stays
    // empty.
    localizable.ResetText();
    EXPECT_EQ(localizable.txtField(), nullptr);
    EXPECT_EQ(localizable.key(), "");
    EXPECT_TRUE(log.Contains("has no text label"));
}

TEST(LanguageHelperTest, CodesFollowTheSystemLanguageByPosition) {
    using L = engine::SystemLanguage;
    // The result depends on an enumerator's position, so the code table must keep the order of
    // SystemLanguage. Some codes differ from current ISO 639-1, which has be, he and id for
    // Belarusian, Hebrew and Indonesian; callers must compare with the spellings here. The two
    // Chinese variants and Unknown give EN.
    const std::pair<L, const char*> cases[] = {
        {L::Afrikaans, "AF"}, {L::Belarusian, "BY"}, {L::Chinese, "ZH"},           {L::English, "EN"},
        {L::Hebrew, "IW"},    {L::Indonesian, "IN"}, {L::SerboCroatian, "SH"},     {L::Spanish, "ES"},
        {L::Ukrainian, "UK"}, {L::Vietnamese, "VI"}, {L::ChineseSimplified, "EN"}, {L::ChineseTraditional, "EN"},
        {L::Unknown, "EN"},
    };
    for (const auto& [language, code] : cases)
        EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(language), code) << static_cast<int>(language);

    // The lookups above pass a language and need no engine. The call without arguments asks the
    // engine's Application, which yields EN here until a language is set.
    engine::Engine engine;
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), "EN");
    engine.Use<engine::Application>().setSystemLanguage(L::German);
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), "DE");
}

}  // namespace
