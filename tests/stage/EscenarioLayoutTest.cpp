// The panel window, its scales, the stage rotation reading and its cache, depth moves.
#include <cmath>

#include "app/RotationQuarter.h"
#include "engine/render/PictureStreamer.h"
#include "stage/EscenarioFixture.h"

namespace escenario_test {
namespace {

// A panel spans two units of depth, so the front order is floor(z / 2) + 1: 0.2 gives 1, 3.0 gives
// 2 and 7.3 gives 4. Seven more panels follow it.
TEST_F(EscenarioTest, InitialWindowStartsWithTheCharactersPanel) {
    struct Case {
        float z;
        std::vector<int> orders;
    };
    // At 7.3 the window is built from order 3 and the panel of order 3 is recycled as order 11.
    for (const Case& c : {Case{0.2f, Orders(1, 8)}, Case{3.0f, Orders(2, 9)}, Case{7.3f, Orders(4, 11)}}) {
        SCOPED_TRACE(c.z);
        // The cases share one fixture, so the stage of the case before has to go before the next
        // is built.
        escenario->Reset();
        Start(c.z);
        EXPECT_FLOAT_EQ(escenario->Z(), c.z);
        EXPECT_EQ(escenario->WindowOrders(), c.orders);
        EXPECT_TRUE(escenario->Ready());
    }
}

// The number in the name counts from zero and the order from one: at depth 7.3 the front panel has
// order 4, so its name says 3 while its id is p4.
TEST_F(EscenarioTest, PanelsAreNamedByOrderAndIdAndParentedToTheStage) {
    Start(7.3f);
    const FondoEscenario* first = escenario->Fondos().front();
    EXPECT_EQ(first->gameObject().name(), "Escenario_(3)_Fondo_(p4)");
    EXPECT_EQ(first->gameObject().parent(), &escenario->gameObject());
    EXPECT_EQ(first->Id(), "p4");
    EXPECT_EQ(first->Data(), escenario->GetDataAtOrder(4));
    EXPECT_EQ(escenario->Fondos().back()->gameObject().name(), "Escenario_(10)_Fondo_(p11)");
}

// Each panel has a quarter of the scale of the one in front of it and lies 10 units farther back.
// Depth 3.0 is halfway through order 2, where the front panel stands at 8.
TEST_F(EscenarioTest, ScalesAndDrawingDepthAtZThree) {
    Start(3.0f);
    EXPECT_FLOAT_EQ(escenario->ZPrimerPlano(), 1.0f);
    EXPECT_FLOAT_EQ(escenario->GetZ(), 2.0f);
    const float expected[] = {8.0f, 2.0f, 0.5f, 0.125f, 0.03125f};
    for (int i = 0; i < 5; ++i) {
        const engine::Transform& t = escenario->Fondos()[i]->transform();
        EXPECT_FLOAT_EQ(t.localScale().x, expected[i]) << i;
        EXPECT_FLOAT_EQ(t.localScale().y, expected[i]) << i;
        EXPECT_FLOAT_EQ(t.localScale().z, 1.0f) << i;
        EXPECT_FLOAT_EQ(t.localPosition().z, 10.0f * float(i)) << i;
    }
}

TEST_F(EscenarioTest, CrossingIntoTheNextPanelRecyclesExactlyOne) {
    Start(3.99f);
    ASSERT_EQ(escenario->WindowOrders(), Orders(2, 9));
    // A copy of the list, so that it keeps the old sequence to compare with once the jump has
    // moved the panels.
    const std::vector<FondoEscenario*> before = escenario->Fondos();
    const float nearScale = before[0]->transform().localScale().x;
    const float secondScale = before[1]->transform().localScale().x;
    EXPECT_NEAR(nearScale, 16.0f, 0.2f);

    // Depth 4 is the border between orders 2 and 3, so this move of 0.02 shifts the window by a
    // single panel.
    Jump(4.01f);
    EXPECT_EQ(escenario->WindowOrders(), Orders(3, 10));
    // The same panel objects, one moved from the front to the back.
    const std::vector<FondoEscenario*>& after = escenario->Fondos();
    EXPECT_EQ(after.back(), before.front());
    EXPECT_EQ(after.front(), before[1]);
    EXPECT_EQ(after.back()->gameObject().name(), "Escenario_(9)_Fondo_(p10)");
    // Continuity: the new nearest panel keeps about the size it had at position 1.
    EXPECT_NEAR(after.front()->transform().localScale().x, 4.0f, 0.2f);
    EXPECT_NEAR(after.front()->transform().localScale().x, secondScale, 0.1f);
}

// With 12 panels the far limit is order 8, as floor(14.5 / 2) + 1 = 8. Only five panels are left
// from there to the end, so the window fills its last three places from the start of the level.
TEST_F(EscenarioTest, WindowWrapsAtTheFarEndAndComesBack) {
    level = Panels(12);
    Start(0.2f);
    // Walk to the farthest panel the rules allow (N - 4), a step at a time.
    for (float z = 0.2f; z < 14.5f; z += 0.5f) Jump(z);
    Jump(14.5f);
    EXPECT_EQ(escenario->WindowOrders(), (std::vector<int>{8, 9, 10, 11, 12, 1, 2, 3}));
    EXPECT_EQ(escenario->Fondos()[5]->gameObject().name(), "Escenario_(0)_Fondo_(p1)");

    // Back again in one jump: several rounds, each recycling one panel from the back.
    Jump(3.0f);
    EXPECT_EQ(escenario->WindowOrders(), Orders(2, 9));
}

// Depth 17.0 gives floor(8.5) + 1 = order 9, with a single panel after it, too few to build eight
// in a row. The last eight of ten begin at order 3, so a front of 9 shows that the window still
// moved on to the character's panel.
TEST_F(EscenarioTest, WindowPastTheLastPanelHoldsTheLastEight) {
    level = Panels(10);
    stage_test::LogCapture log;
    Start(17.0f);  // panel 9 of 10: the window cannot start there
    EXPECT_TRUE(log.Contains("the window holds the last 8 panels"));
    ASSERT_EQ(escenario->WindowOrders().size(), 8u);
    EXPECT_EQ(escenario->WindowOrders().front(), 9);
}

TEST_F(EscenarioTest, DepthOutsideTheLevelDoesNotHang) {
    level = Panels(10);
    Start(0.2f);
    stage_test::LogCapture log;
    // Depth 100 would be order 51 of 10, which no amount of recycling brings to the front. The
    // jump has to give up with a warning and leave eight panels in place.
    Jump(100.0f);
    EXPECT_TRUE(log.Contains("lies outside the level"));
    EXPECT_EQ(escenario->WindowOrders().size(), 8u);
}

TEST_F(EscenarioTest, EndingPanelsShowTheirSecondPictureAfterSevenFragments) {
    // The id also names the picture file, so it is changed before Start writes the level out.
    level[1].id = "game_end_2";
    for (const char* name : {"game_end_2", "game_end_2_M"}) {
        auto dir = root / "assets" / "Escenarios";
        std::filesystem::create_directories(dir);
        engine::Texture picture(2, 2);
        ASSERT_TRUE(engine::ImageFile::SavePng(picture, dir / (std::string(name) + ".png")));
    }
    Start(0.2f);
    controller->userGameData.recuerdos = 6;
    // Six fragments still give the plain picture; the seventh switches to the one ending in _M.
    ASSERT_TRUE(escenario->GetSpriteAtOrder(2));
    EXPECT_EQ(escenario->GetSpriteAtOrder(2)->name, "Escenarios/game_end_2");
    controller->userGameData.recuerdos = 7;
    ASSERT_TRUE(escenario->GetSpriteAtOrder(2));
    EXPECT_EQ(escenario->GetSpriteAtOrder(2)->name, "Escenarios/game_end_2_M");
    // The panel reloads its picture by the same rule.
    escenario->Fondos()[1]->ResetSprite();
    const auto* renderer = escenario->Fondos()[1]->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite());
    EXPECT_EQ(renderer->sprite()->name, "Escenarios/game_end_2_M");
    // Orders start at 1, so order 0 has no picture.
    EXPECT_FALSE(escenario->GetSpriteAtOrder(0));
}

TEST_F(EscenarioTest, ThePicturesOfTheNextPanelsAtEitherEndAreAskedForAhead) {
    level = Panels(12);
    auto dir = root / "assets" / "Escenarios";
    std::filesystem::create_directories(dir);
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(engine::ImageFile::SavePng(engine::Texture(2, 2), dir / ("p" + std::to_string(i) + ".png")));
    Start(0.2f);
    auto& streamer = engine.Use<engine::PictureStreamer>();
    const auto cached = [&](int order) { return streamer.Cached("Escenarios/p" + std::to_string(order)); };
    ASSERT_EQ(escenario->WindowOrders(), Orders(1, 8));
    // Walking on needs 9, walking back wraps round to 12.
    for (int order : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) EXPECT_TRUE(cached(order)) << order;
    // Eight pictures for the window and one neighbour beyond each end.
    EXPECT_EQ(streamer.cachedCount(), 10u);

    Jump(2.1f);
    ASSERT_EQ(escenario->WindowOrders(), Orders(2, 9));
    // The panel just left stays for a walk back; 10 comes next; 12 is the one let go.
    for (int order : {1, 10}) EXPECT_TRUE(cached(order)) << order;
    EXPECT_FALSE(cached(12));
    EXPECT_EQ(streamer.cachedCount(), 10u);
    const auto before = streamer.stats();
    Jump(0.2f);
    Jump(2.1f);
    // Going back shows 1 again and going forward shows 9 again, both still cached, which makes two
    // hits. The two loads are the far neighbours, 12 on the way back and 10 on the way forward,
    // each let go when the window moved away from it.
    EXPECT_EQ(streamer.stats().hits - before.hits, 2) << "back and forth again: both pictures from the cache";
    EXPECT_EQ(streamer.stats().loads - before.loads, 2);
}

TEST_F(EscenarioTest, StageAngleReadsAsQuarterTurns) {
    Start(0.2f);
    struct Case {
        float degrees;
        int rot;
    };
    // 359.9 rounds to 360, which is no quarter turn; 225 / 90 = 2.5 rounds to the even 2.
    for (const Case& c : {Case{359.9f, 181}, Case{0.1f, 0}, Case{225.0f, 180}, Case{90.0f, 270}, Case{270.0f, 90},
                          Case{135.0f, 180}, Case{44.0f, 0}}) {
        SetStageAngle(c.degrees);
        EXPECT_EQ(escenario->GetRotation(), c.rot) << c.degrees;
    }
}

// Rotacion() answers from the cache and GetRotation() reads the transform. Turning the transform
// directly leaves the cache stale, and the steps are made by hand so that their number is exact.
TEST_F(EscenarioTest, RotationIsCachedForAFifthOfASecondOfSteps) {
    Start(0.2f);
    EXPECT_EQ(escenario->Rotacion(), 0);
    SetStageAngle(270.0f);
    for (int step = 0; step < 9; ++step) {
        escenario->CheckRotationCalculo();
        EXPECT_EQ(escenario->Rotacion(), 0) << step;
    }
    escenario->CheckRotationCalculo();  // 10 steps of 0.02 s
    EXPECT_EQ(escenario->Rotacion(), 90);
    EXPECT_EQ(escenario->GetRotation(), 90);
}

TEST_F(EscenarioTest, SavedRotationIsRestored) {
    Start(0.2f, 90.0f);
    EXPECT_NEAR(escenario->RotationDegrees(), 90.0f, 1e-3f);
    // The cache is already right after Init, with no step run: 90 degrees on the transform is 270
    // clockwise.
    EXPECT_EQ(escenario->Rotacion(), 270);
}

// The records are edited before Start, which writes them to the level file that Init reads.
// DERECHA is 90 clockwise, so the transform shows 360 - 90 = 270; IZQUIERDA is the opposite
// quarter.
TEST_F(EscenarioTest, PanelRotationFollowsItsRecord) {
    level[2].rotation = FondoData::ROT_POS::DERECHA;  // 90 clockwise
    level[3].rotation = FondoData::ROT_POS::IZQUIERDA;
    Start(0.2f);
    FondoEscenario& derecha = *escenario->Fondos()[2];
    EXPECT_NEAR(engine::NormalizeAngle(derecha.transform().localEulerAngles().z), 270.0f, 1e-3f);
    EXPECT_EQ(derecha.Rotacion(), 90);
    derecha.SaveRotation();
    EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::DERECHA);
    EXPECT_EQ(escenario->Fondos()[3]->Rotacion(), 270);

    // A turn that drifted a little snaps back to its quarter turn and is stored.
    derecha.transform().setLocalEulerAngles({0.0f, 0.0f, 179.7f});
    derecha.SaveRotation();
    EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::BOCABAJO);
    EXPECT_NEAR(engine::NormalizeAngle(derecha.transform().localEulerAngles().z), 180.0f, 1e-3f);
}

TEST_F(EscenarioTest, PanelNumberRunsAheadOfTheOrder) {
    Start(0.2f);
    struct Case {
        float z;
        int id;
    };
    for (const Case& c : {Case{0.2f, 1}, Case{0.6f, 2}, Case{2.5f, 2}, Case{2.6f, 3}}) {
        Jump(c.z);
        EXPECT_EQ(escenario->GetIdEscenarioPersonaja(), c.id) << c.z;
        EXPECT_EQ(escenario->GetIdFondoPersonaja(), "p" + std::to_string(c.id + 1)) << c.z;
    }
    // GetEscenarioData counts from 0 and GetDataAtOrder from 1, so index 19 and order 20 are the
    // last of the 20 records. Both answer null outside their range.
    EXPECT_EQ(escenario->GetEscenarioData(0), &escenario->FondosBase()[0]);
    EXPECT_EQ(escenario->GetEscenarioData(-1), nullptr);
    EXPECT_EQ(escenario->GetEscenarioData(20), nullptr);
    EXPECT_EQ(escenario->GetDataAtOrder(20), &escenario->FondosBase()[19]);
    EXPECT_EQ(escenario->GetDataAtOrder(0), nullptr);
    EXPECT_EQ(escenario->GetDataAtOrder(21), nullptr);
}

TEST_F(EscenarioTest, DepthMoveRunsFastThenEasesIn) {
    Start(0.2f);
    Play();
    bool done = false;
    const float start = escenario->Z();
    // The fast part covers all but the last unit, which is eased; hence 4 of the 5 units at full
    // speed.
    escenario->GoToZ(
        start + 5.0f, [&done] { done = true; }, false, RotationQuarter::ROT_NINGUNA);
    EXPECT_TRUE(escenario->Teletransporting());
    // A second move while one runs is ignored.
    escenario->GoToZ(0.5f, nullptr, false, RotationQuarter::ROT_NINGUNA);
    // 4 units at 12 per second: 20 frames of 1/60 s.
    Frames(20);
    EXPECT_NEAR(escenario->Z() - start, 4.0f, 0.05f);
    int frames = 0;
    // The frame limit turns a move that does not finish into a failed check instead of an endless
    // loop.
    while (!done && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(escenario->Teletransporting());
    // Ending here and not at 0.5 also proves that the second call left the running move alone.
    EXPECT_NEAR(escenario->Z(), start + 5.0f, 0.01f);
    EXPECT_NEAR(escenario->RotationDegrees(), 0.0f, 1e-3f);
    EXPECT_EQ(escenario->WindowOrders().front(), int(std::floor(escenario->Z() / 2.0f)) + 1);
}

TEST_F(EscenarioTest, DepthMoveTurnsTheStageToItsTarget) {
    Start(0.2f);
    Play();
    bool done = false;
    // The last argument is a clockwise quarter, so 90 here means 270 degrees on the transform.
    escenario->GoToZ(
        6.0f, [&done] { done = true; }, false, 90);  // DERECHA
    Frames(10);
    const float halfway = escenario->RotationDegrees();
    // The short way round: from 360 down towards 270.
    EXPECT_GT(halfway, 270.0f);
    // Below 359 the turn has clearly begun; the long way round would pass through the angles under
    // 270 instead.
    EXPECT_LT(halfway, 359.0f);
    for (int i = 0; i < 600 && !done; ++i) Frames(1);
    ASSERT_TRUE(done);
    EXPECT_NEAR(escenario->RotationDegrees(), 270.0f, 1e-3f);
    EXPECT_EQ(escenario->Rotacion(), 90);
    // The travel speed has to be back at its normal value once the move ends, or the next move
    // would start with a different one.
    EXPECT_FLOAT_EQ(escenario->SpeedTeletransporte(), Escenario::SPEED_TELETRANSPORTE_NORMAL);
}

TEST_F(EscenarioTest, PauseStopsDepthMovesUntilResumed) {
    Start(0.2f);
    Play();
    // Far enough that two frames cannot finish it, so the move is still under way when the pause
    // comes.
    escenario->GoToZ(8.0f, nullptr, false, RotationQuarter::ROT_NINGUNA);
    Frames(2);
    escenario->Pause();
    EXPECT_TRUE(escenario->Paused());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    const float z = escenario->Z();
    Frames(30);
    EXPECT_FLOAT_EQ(escenario->Z(), z);
    // The true argument hands the buttons back to the character along with the restart.
    escenario->UnPause(true);
    EXPECT_FALSE(escenario->Paused());
    EXPECT_TRUE(personaja->ButtonsEnabled());
    Frames(5);
    EXPECT_GT(escenario->Z(), z);
}

}  // namespace
}  // namespace escenario_test

namespace escenario_test {
namespace {

// Checks the real level files instead of made-up panels. Start() is not used, since it would write
// the fixture's 20 plain panels over the copied files.
TEST_F(EscenarioTest, ShippedLevelWalksEndToEndWithEveryPanelBuilt) {
    for (const char* name : {"dataf.json", "datap.json"})
        std::filesystem::copy_file(std::filesystem::path(INWARD_SOURCE_DIR) / "assets" / "Levels" / name,
                                   root / "assets" / "Levels" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    SaveProgress(0.2f);
    escenario->Init(nullptr);
    const int n = static_cast<int>(escenario->FondosBase().size());
    ASSERT_GT(n, 8);
    // The window always starts with the character's panel and its buttons are the records' own.
    auto check = [&](float z) {
        const std::vector<int> orders = escenario->WindowOrders();
        ASSERT_EQ(orders.size(), 8u);
        EXPECT_EQ(orders.front(), int(std::floor(z / 2.0f)) + 1) << z;
        // The order after n is 1: with n = 20, 20 % 20 + 1 = 1, while 7 % 20 + 1 = 8.
        for (std::size_t i = 1; i < orders.size(); ++i) EXPECT_EQ(orders[i], orders[i - 1] % n + 1) << z;
        for (const FondoEscenario* fondo : escenario->Fondos()) {
            ASSERT_EQ(fondo->Data(), escenario->GetDataAtOrder(fondo->Orden()));
            // An upper bound only: a panel may hold fewer buttons than its record has objects, but
            // not more.
            EXPECT_LE(fondo->GetBotones().size(), fondo->Data()->objetos.size()) << fondo->Id();
            EXPECT_EQ(fondo->Limites().size(), fondo->Data()->limites.size()) << fondo->Id();
            EXPECT_EQ(fondo->puerta != nullptr, !fondo->Data()->puerta.empty()) << fondo->Id();
        }
    };
    // Counted with the first window already built, so the walk has to end on that same window for
    // the numbers to match.
    const int botonesLibres = pool->CountObjetoBoton();
    // The start of order n - 4, the farthest panel walked to: with n = 20 it is depth 30, and
    // floor(30 / 2) + 1 = 16. Both step sizes below are shorter than a panel's two units, so no
    // panel is skipped.
    const float far = 2.0f * float(n - 5);
    for (float z = 0.2f; z < far; z += 0.7f) {
        Jump(z);
        check(z);
    }
    for (float z = far; z > 0.2f; z -= 1.3f) {
        Jump(z);
        check(z);
    }
    Jump(0.2f);
    Frames(1);
    // Back where it started: every pooled button borrowed on the way has gone back.
    EXPECT_EQ(pool->CountObjetoBoton(), botonesLibres);
}

}  // namespace
}  // namespace escenario_test
