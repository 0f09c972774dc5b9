// The map stored as parallel arrays: the lazy map, serialization both ways, the three instantiations.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "toolkit/DiccionarioSonidosObjetos.h"
#include "toolkit/LocalizationsDictionary.h"
#include "toolkit/SerializableDictionaryBase.h"

using Quillfen::SerializableDictionaryBase;
using Quillfen::Textos::LanguagesDictionary;
using Quillfen::Textos::Localization;
using Quillfen::Textos::LocalizationsDictionary;

namespace {

using Dict = SerializableDictionaryBase<std::string, int>;

TEST(SerializableDictionaryTest, ReadsOnANeverUsedMapAnswerEmptyWithoutCreatingIt) {
    Dict dict;
    // Starts at 99 so that the miss is seen to overwrite it with 0.
    int value = 99;
    EXPECT_FALSE(dict.TryGetValue("a", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(dict.Count(), 0u);
    EXPECT_FALSE(dict.ContainsKey("a"));
    EXPECT_FALSE(dict.Contains({"a", 0}));
    EXPECT_FALSE(dict.Remove("a"));
    EXPECT_FALSE(dict.Remove(std::pair<std::string, int>{"a", 0}));
    // TryGetValue and ContainsKey report a miss as false; Get throws.
    EXPECT_THROW(dict.Get("a"), std::out_of_range);
    dict.Clear();
    std::vector<std::pair<std::string, int>> array;
    // With no entries to copy, index 0 of an empty array is accepted.
    dict.CopyTo(array, 0);
    EXPECT_EQ(dict.begin(), dict.end());
    EXPECT_FALSE(dict.IsReadOnly());
    // Covers the calls above in one check: had one of them created the map, this would be true.
    EXPECT_FALSE(dict.HasMap());

    // Asking for the keys does create the map, even though it stays empty.
    EXPECT_TRUE(dict.Keys().empty());
    EXPECT_TRUE(dict.HasMap());
}

TEST(SerializableDictionaryTest, LiveMapBehavesLikeAHashMap) {
    Dict dict;
    dict.Add("a", 1);
    // Add refuses a key that is already there, while Set below overwrites or inserts.
    EXPECT_THROW(dict.Add("a", 2), std::invalid_argument);
    dict.Set("a", 3);
    dict.Set("b", 4);
    EXPECT_EQ(dict.Get("a"), 3);
    EXPECT_TRUE(dict.Contains({"b", 4}));
    // Removal by pair needs both key and value to match; b holds 4, so nothing is removed.
    EXPECT_FALSE(dict.Remove(std::pair<std::string, int>{"b", 5}));
    EXPECT_TRUE(dict.ContainsKey("b"));

    std::vector<std::pair<std::string, int>> array(3);
    // Two entries written from index 2 would need a fourth slot, so the copy throws. From index 1
    // they fill slots 1 and 2 exactly.
    EXPECT_THROW(dict.CopyTo(array, 2), std::out_of_range);
    dict.CopyTo(array, 1);
    // The order of a hash map is not specified, so the copied part is sorted before comparing.
    // Slot 0 lies before the start index and stays out of the sort.
    std::sort(array.begin() + 1, array.end());
    EXPECT_EQ(array[1], (std::pair<std::string, int>{"a", 3}));
    EXPECT_EQ(array[2], (std::pair<std::string, int>{"b", 4}));
}

TEST(SerializableDictionaryTest, RoundTripThroughTheArrays) {
    Dict saved;
    for (int i = 0; i < 20; ++i) saved.Add("k" + std::to_string(i), i * i);
    saved.OnBeforeSerialize();
    // An ASSERT, because the checks after it dereference both optionals.
    ASSERT_TRUE(saved.keysStorage() && saved.valuesStorage());
    ASSERT_EQ(saved.keysStorage()->size(), 20u);
    // The arrays pair up in the map's own order.
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(saved.Get((*saved.keysStorage())[i]), (*saved.valuesStorage())[i]);

    Dict loaded;
    // Present before loading, to show that the arrays replace the contents and are not merged into
    // them.
    loaded.Set("stale", -1);
    loaded.keysStorage() = saved.keysStorage();
    loaded.valuesStorage() = saved.valuesStorage();
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.Count(), 20u);
    EXPECT_FALSE(loaded.ContainsKey("stale"));
    EXPECT_EQ(loaded.Get("k7"), 49);
    // The arrays carry data between the two hooks and are absent again once the map is rebuilt.
    EXPECT_FALSE(loaded.keysStorage().has_value());
    EXPECT_FALSE(loaded.valuesStorage().has_value());
}

TEST(SerializableDictionaryTest, EmptyMapSerializesAsAbsentArraysAndAbsentArraysChangeNothing) {
    Dict never;
    never.OnBeforeSerialize();
    EXPECT_FALSE(never.keysStorage().has_value());
    EXPECT_FALSE(never.valuesStorage().has_value());
    never.OnAfterDeserialize();
    EXPECT_FALSE(never.HasMap());

    Dict emptied;
    emptied.Add("a", 1);
    emptied.Remove("a");
    // The map exists here but has no entries, and is stored just like a map never used; after
    // loading, the two cases cannot be told apart.
    emptied.OnBeforeSerialize();
    EXPECT_FALSE(emptied.keysStorage().has_value());

    Dict filled;
    filled.Add("a", 1);
    filled.keysStorage() = std::vector<std::string>{"x"};  // values absent: the arrays do not count
    // One array alone leaves the map as it was, yet the unpaired keys are still dropped.
    filled.OnAfterDeserialize();
    EXPECT_EQ(filled.Count(), 1u);
    EXPECT_EQ(filled.Get("a"), 1);
    EXPECT_FALSE(filled.keysStorage().has_value());
}

TEST(SerializableDictionaryTest, ExtraKeysGetTheEmptyValueAndRepeatedKeysKeepTheLast) {
    Dict dict;
    dict.keysStorage() = std::vector<std::string>{"a", "b", "a", "c"};
    dict.valuesStorage() = std::vector<int>{1, 2, 3};
    // In order: a = 1, b = 2, the second a overwrites with 3, and c, past the end of the values,
    // gets 0. Four keys leave three entries.
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict.Count(), 3u);
    EXPECT_EQ(dict.Get("a"), 3);
    EXPECT_EQ(dict.Get("b"), 2);
    EXPECT_EQ(dict.Get("c"), 0);
}

TEST(SerializableDictionaryTest, ObjectSoundsGiveTheClipOrNothing) {
    Quillfen::DiccionarioSonidosObjetos sounds;
    // A missing key gives null instead of the exception Get throws, even before anything was
    // added.
    EXPECT_EQ(sounds.getAudioIfExists("puerta"), nullptr);
    auto clip = std::make_shared<engine::AudioClip>("puerta", 1, 44100, std::vector<float>(10, 0.0f));
    sounds.Add("puerta", clip);
    EXPECT_EQ(sounds.getAudioIfExists("puerta"), clip);
    EXPECT_EQ(sounds.getAudioIfExists("boton"), nullptr);
    // A key stored without a clip (shorter value array) is a key with nothing.
    sounds.keysStorage() = std::vector<std::string>{"boton"};
    // Empty but present, unlike an absent array, so the load takes place: boton gets a null clip
    // and puerta is gone. ContainsKey is what tells a key without a clip from a missing key.
    sounds.valuesStorage() = std::vector<std::shared_ptr<engine::AudioClip>>{};
    sounds.OnAfterDeserialize();
    EXPECT_TRUE(sounds.ContainsKey("boton"));
    EXPECT_EQ(sounds.getAudioIfExists("boton"), nullptr);
    EXPECT_FALSE(sounds.ContainsKey("puerta"));
}

TEST(SerializableDictionaryTest, NestedLocalizationMapsSerializeLevelByLevel) {
    LanguagesDictionary jugar;
    jugar.Add(Localization::LANGUAGE::en, "Play");
    jugar.Add(Localization::LANGUAGE::es, "Jugar");
    LocalizationsDictionary table;
    table.Add("txtJugar", jugar);

    jugar.OnBeforeSerialize();
    table.OnBeforeSerialize();
    LocalizationsDictionary loaded;
    loaded.keysStorage() = table.keysStorage();
    loaded.valuesStorage() = table.valuesStorage();
    loaded.OnAfterDeserialize();
    ASSERT_TRUE(loaded.ContainsKey("txtJugar"));
    // The table's value array holds whole inner maps, so reading one text back takes a lookup by
    // key and then one by language.
    EXPECT_EQ(loaded.Get("txtJugar").Get(Localization::LANGUAGE::es), "Jugar");
    EXPECT_EQ(Localization::defaultLanguage, Localization::LANGUAGE::en);
}

}  // namespace
