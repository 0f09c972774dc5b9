// Loading, merging, saving and resetting the level state through the stage; the object status store.
#include "stage/EscenarioFixture.h"

namespace escenario_test {
namespace {

// The data folder holds only the progress record at first, so Init has to copy both level files
// there. Comparing whole records shows that nothing is lost on the way through the files.
TEST_F(EscenarioTest, FirstRunCopiesTheShippedLevelAndReadsItBack) {
    level[3].rotation = FondoData::ROT_POS::BOCABAJO;
    puzzles.push_back(PuzzleData{});
    puzzles[0].id = "puz1";
    Start(0.2f);
    EXPECT_TRUE(DataFiles::Exists(DataFolder() / "dataf.json"));
    EXPECT_TRUE(DataFiles::Exists(DataFolder() / "datap.json"));
    EXPECT_EQ(escenario->FondosBase(), level);
    EXPECT_EQ(escenario->PuzzlesData(), puzzles);
}

TEST_F(EscenarioTest, SavedStateSurvivesANewRunAndNewPanelsKeepTheirShippedState) {
    Start(0.2f);
    escenario->GetDataAtOrder(2)->rotation = FondoData::ROT_POS::DERECHA;
    escenario->SetObjectState("boton_a", true);
    Jump(5.0f);
    // Reset empties the records in memory, so whatever should survive has to be saved first.
    escenario->SaveJSONEscenario();

    // The next version of the level has more panels; one of the new ones ships turned.
    std::vector<std::string> tutorial;
    escenario->hooks.hideTuto = [&tutorial] { tutorial.push_back("HideTuto"); };
    escenario->hooks.resetTuto = [&tutorial] { tutorial.push_back("Reset"); };
    escenario->Reset();
    EXPECT_EQ(tutorial, std::vector<std::string>{"Reset"}) << "the tutorials are reset, not faded out";
    EXPECT_TRUE(escenario->FondosBase().empty());
    EXPECT_FALSE(escenario->GetObjectState("boton_a"));
    level = Panels(24);
    level[21].rotation = FondoData::ROT_POS::BOCABAJO;
    WriteLevel();
    // Init alone, because Start would save a fresh progress record over the stored depth and
    // object states.
    escenario->Init(nullptr);

    ASSERT_EQ(escenario->FondosBase().size(), 24u);
    // Order 2 was in the save, so its saved turn wins; order 22 is new, so its turn comes from the
    // shipped level.
    EXPECT_EQ(escenario->GetDataAtOrder(2)->rotation, FondoData::ROT_POS::DERECHA);
    EXPECT_EQ(escenario->GetDataAtOrder(22)->rotation, FondoData::ROT_POS::BOCABAJO);
    EXPECT_TRUE(escenario->GetObjectState("boton_a"));
    EXPECT_FLOAT_EQ(escenario->Z(), 5.0f);
    // Depth 5.0 gives floor(2.5) + 1 = 3 as the front order.
    EXPECT_EQ(escenario->WindowOrders(), Orders(3, 10));
}

TEST_F(EscenarioTest, DamagedPuzzleFileIsRebuiltAndNothingElseIsLost) {
    puzzles.push_back(PuzzleData{});
    puzzles[0].id = "puz1";
    Start(0.2f);
    escenario->GetDataAtOrder(2)->rotation = FondoData::ROT_POS::IZQUIERDA;
    ASSERT_TRUE(escenario->GetPuzzleData("puz1"));
    escenario->GetPuzzleData("puz1")->solved = true;
    escenario->SetObjectState("PUERTA_7", true);
    escenario->SaveJSONEscenario();

    // The backup is damaged too, otherwise the puzzles could be recovered from it and the rebuild
    // would not be reached.
    for (const char* name : {"datap.json", "datap.json.bak"}) std::ofstream(DataFolder() / name) << "not a cookie";
    escenario->Reset();
    stage_test::LogCapture log;
    escenario->Init(nullptr);

    EXPECT_TRUE(log.Contains("Exception : "));
    ASSERT_EQ(escenario->PuzzlesData().size(), 1u);
    // The solved mark lived only in the damaged file, so the puzzle comes back unsolved as
    // shipped. The panel turn and the door state are kept elsewhere and must stay.
    EXPECT_FALSE(escenario->PuzzlesData()[0].solved);
    EXPECT_EQ(escenario->GetDataAtOrder(2)->rotation, FondoData::ROT_POS::IZQUIERDA);
    EXPECT_TRUE(escenario->GetObjectState("PUERTA_7"));
    // The rebuilt puzzles are also written back, so the next run finds a readable file.
    EXPECT_TRUE(DataFiles::Load(DataFolder() / "datap.json").has_value());
}

TEST_F(EscenarioTest, ForceCleanStartsTheLevelAfresh) {
    Start(0.2f);
    escenario->GetDataAtOrder(2)->rotation = FondoData::ROT_POS::IZQUIERDA;
    escenario->SaveJSONEscenario();
    escenario->Reset();
    // Set after the reset and just before Init, which uses the flag once and clears it, so that a
    // later start keeps its progress.
    controller->forceClean = true;
    escenario->Init(nullptr);
    EXPECT_FALSE(controller->forceClean);
    EXPECT_EQ(escenario->GetDataAtOrder(2)->rotation, FondoData::ROT_POS::NORMAL);
}

TEST_F(EscenarioTest, SavingRecordsTheDepthAndTheStageAngle) {
    Start(0.2f);
    Jump(9.5f);
    // Turns the transform without refreshing the cached quarter, so the 180 found in the file must
    // come from the stage's real angle.
    SetStageAngle(180.0f);
    escenario->SaveJSONEscenario();
    // Read back through a separate record object, so the values come from the disk and not from
    // the running controller.
    UserGameData saved;
    UserRecords(DataFolder()).LoadUserGameData(saved, false, nullptr);
    EXPECT_FLOAT_EQ(saved.lastZ, 9.5f);
    EXPECT_FLOAT_EQ(saved.rotation, 180.0f);
}

TEST_F(EscenarioTest, ObjectStoreAnswersFalseForUnknownNamesAndKeepsOneEntryPerName) {
    Start(0.2f);
    EXPECT_FALSE(escenario->GetObjectState("nunca"));
    escenario->SetObjectState("x", true);
    escenario->SetObjectState("x", false);
    escenario->SetObjectState("x", true);
    EXPECT_TRUE(escenario->GetObjectState("x"));
    EXPECT_EQ(escenario->ObjectsStatus().count("x"), 1u);
    // The stage hands out the controller's own store, not a copy, so object states are saved with
    // the user's progress.
    EXPECT_EQ(&escenario->ObjectsStatus(), &controller->userGameData.objectsStatus);
}

// Reset empties the window and the records at once, but the panel objects stay children of the
// stage until the frame ends. Init then finds depth 7.3 in the progress record that Start saved
// and builds orders 4 to 11 again.
TEST_F(EscenarioTest, ResetEmptiesTheStageAndInitRebuildsIt) {
    Start(7.3f);
    const std::size_t children = escenario->gameObject().childCount();
    EXPECT_EQ(children, 8u);
    escenario->Reset();
    EXPECT_TRUE(escenario->WindowOrders().empty());
    EXPECT_FALSE(escenario->Ready());
    EXPECT_EQ(escenario->GetDataAtOrder(1), nullptr);
    Frames(1);  // destruction happens at the end of the frame
    EXPECT_EQ(escenario->gameObject().childCount(), 0u);
    escenario->Init(nullptr);
    EXPECT_EQ(escenario->WindowOrders(), Orders(4, 11));
    EXPECT_EQ(Escenario::instance, escenario);
    const ServiciosObjeto servicios = escenario->ServiciosObjetos();
    EXPECT_EQ(servicios.escenario, escenario);
    EXPECT_EQ(servicios.pool.get(), pool) << "the panels' objects are handed the stage's pools";
}

}  // namespace
}  // namespace escenario_test

namespace escenario_test {
namespace {

TEST_F(EscenarioTest, PlayStartsThroughTheHooksAndPauseFreezesTheCharacter) {
    Start(0.2f);
    // The hooks all write to one list, so the check covers their sequence across CheckInit and
    // EnableGame as well as the calls themselves.
    std::vector<std::string> calls;
    escenario->hooks.startInterfaceJuego = [&] { calls.push_back("interface"); };
    escenario->hooks.enableMenu = [&] { calls.push_back("menu"); };
    escenario->hooks.showPauseButton = [&] { calls.push_back("pause button"); };
    escenario->hooks.playVoiceOff = [&](int voice, bool force) {
        calls.push_back("voice " + std::to_string(voice) + (force ? " forced" : ""));
    };
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_FALSE(escenario->Adelante());

    // Set before CheckInit, so that the start of play sees all the balls collected; voice 40 is
    // expected in this state.
    controller->userGameData.allBalls = true;
    stage_test::LogCapture log;
    escenario->CheckInit();
    escenario->EnableGame();
    EXPECT_TRUE(log.Contains("CheckInit!!"));
    EXPECT_EQ(calls, (std::vector<std::string>{"voice 40 forced", "pause button", "interface", "menu"}));
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_TRUE(escenario->Adelante());

    auto* animator = personaja->gameObject().GetComponent<engine::Animator>();
    escenario->Pause();
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_FALSE(escenario->Adelante());
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    escenario->Pause();  // twice is harmless
    // One call undoes both pauses, so pauses do not add up. With false the stage and the animation
    // run again but the buttons stay off, unlike the true used when play simply goes on.
    escenario->UnPause(false);
    EXPECT_FALSE(escenario->Paused());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_TRUE(escenario->Adelante());
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

}  // namespace
}  // namespace escenario_test
