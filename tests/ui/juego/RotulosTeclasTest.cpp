// How a bound key is written on a drawn key cap, and the letter on each pad family's south button.
#include <gtest/gtest.h>

#include "ui/RotulosTeclas.h"

TEST(RotulosTeclas, KeysAreWrittenAsPlayersReadThemOnAKey) {
    const struct {
        const char* tecla;
        const char* shown;
    } cases[] = {{"up", "\xE2\x86\x91"},   {"down", "\xE2\x86\x93"}, {"left", "\xE2\x86\x90"},
                 {"right", "\xE2\x86\x92"}, {"space", "SPACE"},       {"j", "J"},
                 {"left shift", "LEFT SHIFT"}, {"keypad 5", "KEYPAD 5"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(RotulosTeclas::NombreTecla(c.tecla), c.shown) << c.tecla;
}

TEST(RotulosTeclas, EachPadFamilyHasItsOwnSouthLetter) {
    EXPECT_EQ(RotulosTeclas::LetraSur("playstation"), "\xC3\x97");
    EXPECT_EQ(RotulosTeclas::LetraSur("nintendo"), "B");
    for (const char* family : {"xbox", "generic", "steam"}) EXPECT_EQ(RotulosTeclas::LetraSur(family), "A") << family;
}
