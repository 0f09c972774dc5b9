/*
 * Drives the stage's actions through a fixture and observes them from outside: messages sent to
 * objects, values in the store, sounds, moves of the character and the state of input and camera.
 * A test first fills fondos or puzzles, then calls Level() to hand them over, then acts. The
 * lookups return pointers into those same vectors, so changing their size calls for another
 * Level(). Delayed effects appear when Seconds() advances time, and a move lasts until the test
 * calls FinishMove(). Waits are therefore chosen just below and just above the delay under test.
 */
#include <optional>

#include "app/RotationQuarter.h"
#include "objects/ObjetoPuerta.h"
#include "stage/acciones/AccionesFixture.h"

using namespace acciones_test;
using TYPE = ActionData::ACTION_TYPE;

namespace {

// on lists the names that must all be on, off the names of which none may be on. Both empty means
// the trigger has nothing to wait for.
TriggerData Trigger(const std::string& name, std::vector<std::string> on, std::vector<std::string> off,
                    std::vector<ActionData> actions) {
    TriggerData t;
    t.name = name;
    t.conditions = std::move(on);
    t.conditionsOff = std::move(off);
    t.actions = std::move(actions);
    return t;
}

// A door here is either opened before or still closed, so cerrada is set to the opposite of
// opened. posZ is the depth within its panel; the panel's index adds 2 for each step.
PuertaData Puerta(const std::string& name, float posZ, bool opened, std::vector<std::string> on = {},
                  std::vector<std::string> off = {}) {
    PuertaData d;
    d.name = name;
    d.posZ = posZ;
    d.abriertaPrimeraVez = opened;
    d.cerrada = !opened;
    d.triggerOn = std::move(on);
    d.triggerOff = std::move(off);
    return d;
}

}  // namespace

// ---- Objects by name ----

TEST_F(AccionesTest, SetObjectStoresThenTellsTheObjectsAndTheOtherOperationsOnlyTell) {
    acciones->SetObject("lampara", true);
    EXPECT_TRUE(escenario.store.at("lampara"));
    acciones->SetObject("lampara", false);
    EXPECT_FALSE(escenario.store.at("lampara"));
    // These two send a message without touching the store, which the size check at the end
    // confirms: lampara stays its only entry.
    acciones->SetObjectInactive("boton");
    acciones->ChangeState("luz");
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"TurnOnObject:lampara", "TurnOffObject:lampara",
                                                            "SetObjectInactiveZ:boton", "ChangeButtonState:luz"}));
    EXPECT_EQ(escenario.store.size(), 1u) << "only SetObject writes the store";
}

// ---- Triggers ----

TEST_F(AccionesTest, TriggerFiresOnlyWhenEveryConditionIsOnAndNoConditionOffIs) {
    // Each row stores some contributions and then reports a as on. Contributions are kept under
    // trigger name, underscore and sender, so b counts for T only as T_b. In the last row X_b is
    // on, T_b is absent and T stays quiet.
    struct Case {
        const char* name;
        std::map<std::string, bool> before;  // contributions stored before the call
        bool fires;
    };
    const Case cases[] = {
        {"a and b on, c absent", {{"T_b", true}}, true},
        {"a and b on, c off", {{"T_b", true}, {"T_c", false}}, true},
        {"c on blocks", {{"T_b", true}, {"T_c", true}}, false},
        {"b absent", {}, false},
        {"b off", {{"T_b", false}}, false},
        {"b on for another trigger", {{"X_b", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row with a new record, since a trigger that fired in an earlier row would
        // still have triggered set.
        fondos.assign(1, FondoData{});
        fondos[0].triggers.push_back(Trigger("T", {"a", "b"}, {"c"}, {Action(TYPE::TURN_ON, "lampara")}));
        Level();
        escenario.store = c.before;
        recorder->messages.clear();

        acciones->SetTrigger("T", "a", true);
        EXPECT_TRUE(escenario.store.at("T_a")) << "the contribution is always stored";
        EXPECT_EQ(recorder->Count("TurnOnObject:lampara"), c.fires ? 1 : 0);
        EXPECT_EQ(escenario.GetObjectState("lampara"), c.fires);
        // The flag on the level's own record changes, which shows that the actions work on fondos
        // itself and not on a copy.
        EXPECT_EQ(fondos[0].triggers[0].triggered, c.fires);
    }
}

// The first call stores T_a and finds b missing. The second completes the pair and fires, and the
// third fires again though nothing changed, which makes two. With c on the trigger is blocked;
// turning c off makes three.
TEST_F(AccionesTest, TriggerFiresAgainOnEveryCallThatFindsItsConditionsMetAndSoundsHalfASecondLater) {
    fondos.assign(1, FondoData{});
    fondos[0].triggers.push_back(Trigger("T", {"a", "b"}, {"c"}, {Action(TYPE::TURN_ON, "lampara")}));
    Level();
    acciones->SetTrigger("T", "a", true);
    acciones->SetTrigger("T", "b", true);
    acciones->SetTrigger("T", "b", true);
    EXPECT_EQ(recorder->Count("TurnOnObject:lampara"), 2);

    acciones->SetTrigger("T", "c", true);
    EXPECT_EQ(recorder->Count("TurnOnObject:lampara"), 2) << "c on stops it";
    acciones->SetTrigger("T", "c", false);
    EXPECT_EQ(recorder->Count("TurnOnObject:lampara"), 3) << "c off again: the same call fires it";

    // No time passed between the calls, so the three sounds fall due together: none after 0.4 s,
    // all of them after 0.6 s. Each firing has its own sound.
    Seconds(0.4f);
    EXPECT_TRUE(sonidos.empty());
    Seconds(0.2f);
    EXPECT_EQ(sonidos, std::vector<std::string>(3, "OnSecuencia(3,0)"));
}

// The reported value is stored but does not decide by itself. With two empty lists the conditions
// are met even by a report of false, so both calls fire.
TEST_F(AccionesTest, TriggerWithoutConditionsFiresOnEveryCallEvenWhenTheSenderTurnsOff) {
    fondos.assign(1, FondoData{});
    fondos[0].triggers.push_back(Trigger("U", {}, {}, {Action(TYPE::TURN_ON, "lampara")}));
    Level();
    acciones->SetTrigger("U", "s", false);
    acciones->SetTrigger("U", "s", false);
    EXPECT_EQ(recorder->Count("TurnOnObject:lampara"), 2);
    EXPECT_FALSE(escenario.store.at("U_s"));
}

// Storing comes before the search for the trigger and the test of active, so a contribution is
// kept even under a name no panel has.
TEST_F(AccionesTest, InactiveOrUnknownTriggerStoresTheContributionAndDoesNothingElse) {
    fondos.assign(1, FondoData{});
    fondos[0].triggers.push_back(Trigger("T", {}, {}, {Action(TYPE::TURN_ON, "lampara")}));
    fondos[0].triggers[0].active = false;
    Level();
    acciones->SetTrigger("T", "s", true);
    acciones->SetTrigger("nadie", "s", true);
    EXPECT_TRUE(escenario.store.at("T_s"));
    EXPECT_TRUE(escenario.store.at("nadie_s"));
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_FALSE(fondos[0].triggers[0].triggered);
    EXPECT_TRUE(log.Contains("no trigger named nadie"));
    // Waits past the half second a firing's sound takes, so a late one would be noticed.
    Seconds(1.0f);
    EXPECT_TRUE(sonidos.empty());
}

// Six actions leave four messages. The single door message carries the trigger's own name T, not
// the targets puerta or ignorado, and PICK_BALL leaves no message. The order of the list is the
// order of the messages.
TEST_F(AccionesTest, FiredTriggerRunsItsOwnActionsInOrderAndIgnoresTheRest) {
    fondos.assign(1, FondoData{});
    fondos[0].triggers.push_back(Trigger("T", {}, {},
                                         {Action(TYPE::TURN_OFF, "a"), Action(TYPE::PICK_BALL, "palo"),
                                          Action(TYPE::SET_INACTIVE, "b"), Action(TYPE::TRIGGER_PUERTA, "puerta"),
                                          Action(TYPE::TRIGGER_PUERTA_CARA, "ignorado"), Action(TYPE::TURN_ON, "c")}));
    Level();
    acciones->SetTrigger("T", "s", true);
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"TurnOffObject:a", "SetObjectInactiveZ:b",
                                                            "TriggerPuertaCara:T", "TurnOnObject:c"}));
    EXPECT_FALSE(escenario.store.at("a"));
    EXPECT_TRUE(escenario.store.at("c"));
}

// Two directions meet here: among panels the last one with the name wins, within a panel the first
// entry does. T is in panels 0 and 2, and twice in 2, so the result is the first of panel 2.
TEST_F(AccionesTest, TriggerLookupTakesTheFirstOfAPanelAndTheHighestOrderPanel) {
    EXPECT_EQ(acciones->GetTriggerData("T"), nullptr) << "no level yet";
    fondos.assign(3, FondoData{});
    fondos[0].triggers.push_back(Trigger("T", {}, {}, {}));
    fondos[1].triggers.push_back(Trigger("otro", {}, {}, {}));
    fondos[2].triggers.push_back(Trigger("T", {}, {}, {}));
    fondos[2].triggers.push_back(Trigger("T", {}, {}, {}));
    Level();
    EXPECT_EQ(acciones->GetTriggerData("T"), &fondos[2].triggers[0]);
    EXPECT_EQ(acciones->GetTriggerData("otro"), &fondos[1].triggers[0]);
    EXPECT_EQ(acciones->GetTriggerData("nadie"), nullptr);
}

// ---- The visit to a post ----

TEST_F(AccionesTest, GotoPaloVisitsOnlyPostsTwoUnitsAwayOrMore) {
    struct Case {
        float distance;
        bool visits;   // input taken
        bool travels;  // far enough to move there
    };
    const Case cases[] = {{1.9f, false, false}, {-1.5f, false, false}, {2.5f, true, false}, {5.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        fondos.assign(4, FondoData{});
        PaloData palo;
        palo.name = "PALO";
        palo.posZ = 1.0f;
        fondos[3].palos.push_back(palo);  // 2 * 3 + 1 - 3 = 4
        fondos[0].triggers.push_back(Trigger("T", {}, {}, {Action(TYPE::TRIGGER_GOTO_PALO, "PALO")}));
        Level();
        escenario.moves.clear();
        personaja->EnableButtons();
        personaja->z = 4.0f - c.distance;
        // Sets a known size, so the row without a visit can show that the camera was not touched.
        camera->setOrthographicSize(5.0f);

        acciones->SetTrigger("T", "s", true);
        EXPECT_EQ(personaja->ButtonsEnabled(), !c.visits);
        Seconds(0.6f);
        ASSERT_EQ(escenario.moves.size(), c.travels ? 1u : 0u);
        if (c.travels) {
            EXPECT_FLOAT_EQ(escenario.moves[0].z, 4.0f);
            escenario.FinishMove();
            // Lets the stay at the post run out. The second move then leads back to where the
            // character started, 4 - 5 = -1.
            Seconds(1.6f);
            ASSERT_EQ(escenario.moves.size(), 2u);
            EXPECT_FLOAT_EQ(escenario.moves[1].z, -1.0f);
            escenario.FinishMove();
        } else if (!c.visits) {
            EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f) << "no camera look either";
        }
        // Long enough for the visits in the table to end. A visit that never gave input or zoom
        // back would fail here.
        Seconds(4.5f);
        EXPECT_TRUE(personaja->ButtonsEnabled()) << "input comes back at the end of the visit";
        EXPECT_TRUE(escenario.camara->zoomEnabled);
    }
}

// ---- Doors ----

TEST_F(AccionesTest, DoorOutsideTheWindowOpenedBeforeIsLeftAlone) {
    fondos.assign(5, FondoData{});
    fondos[4].puerta.push_back(Puerta("PUERTA", 1.0f, true));
    Level();
    acciones->SetTriggerPuerta("PUERTA", true, "boton");
    Seconds(1.0f);
    EXPECT_TRUE(escenario.moves.empty());
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_FALSE(personaja->Hidden());
}

// Two panels hold a door of the same name. The one at order 2 was opened before, so the visit must
// go to the one at order 6. The names in triggerOn must be stored as on, while those in triggerOff
// may be off or absent: c is off and d missing in the row that visits.
TEST_F(AccionesTest, DoorOutsideTheWindowIsVisitedOnlyWhenTheStoreOpensIt) {
    struct Case {
        const char* name;
        std::map<std::string, bool> store;
        bool visits;
    };
    const Case cases[] = {
        {"all on, off ones absent or off", {{"a", true}, {"b", true}, {"c", false}}, true},
        {"one on name missing", {{"a", true}}, false},
        {"one on name off", {{"a", true}, {"b", false}}, false},
        {"an off name on", {{"a", true}, {"b", true}, {"d", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fondos.assign(6, FondoData{});
        fondos[1].puerta.push_back(Puerta("PUERTA", 1.0f, true, {"a", "b"}, {"c", "d"}));
        fondos[5].puerta.push_back(Puerta("PUERTA", 0.5f, false, {"a", "b"}, {"c", "d"}));
        Level();
        escenario.store = c.store;
        escenario.moves.clear();
        acciones->SetTriggerPuerta("PUERTA", true, "boton");
        Seconds(0.6f);
        ASSERT_EQ(escenario.moves.size(), c.visits ? 1u : 0u);
        if (!c.visits) continue;
        // The never-opened record on order 6: 2 * 5 + 0.5 - 2.5.
        EXPECT_FLOAT_EQ(escenario.moves[0].z, 8.0f);
        EXPECT_FALSE(escenario.moves[0].force);
        EXPECT_EQ(escenario.moves[0].rot, RotationQuarter::ROT_NINGUNA);
        // Plays the trip to its end: arrival, stay, return and fade in. Otherwise its pending
        // steps would run into the next row.
        escenario.FinishMove();
        Seconds(1.6f);
        escenario.FinishMove();
        Seconds(0.6f);
    }
}

// Follows one trip through its stages. Input and character go at once, the move starts after half
// a second, the stay lasts 1.5 s, the return move follows, and half a second later the character
// is back. The door has no conditions, so the store cannot hold the trip up. The move goes to 2 *
// 5 + 1.5 - 2.5 = 9.
TEST_F(AccionesTest, FlyToDoorHidesTheCharacterLooksAndComesBackWithoutRetogglingTheSwitch) {
    fondos.assign(6, FondoData{});
    fondos[5].puerta.push_back(Puerta("PUERTA", 1.5f, false));
    Level();
    personaja->z = 1.0f;
    LuzPrueba& sender = AddLuz("luz", "", true);
    LuzPrueba& other = AddLuz("otra", "", true);
    // Both switches are near the character, so the name passed with the report has to pick the
    // right one.
    escenario.cercanos = {&sender, &other};

    acciones->SetTriggerPuerta("PUERTA", true, "luz");
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_TRUE(personaja->Hidden());
    Seconds(0.4f);
    EXPECT_TRUE(escenario.moves.empty()) << "the move waits for the fade out";
    Seconds(0.2f);
    ASSERT_EQ(escenario.moves.size(), 1u);
    EXPECT_FLOAT_EQ(escenario.moves[0].z, 9.0f);
    EXPECT_FALSE(escenario.camara->zoomEnabled);

    escenario.FinishMove();
    Seconds(1.4f);
    EXPECT_EQ(escenario.moves.size(), 1u) << "1.5 s at the door";
    Seconds(0.2f);
    ASSERT_EQ(escenario.moves.size(), 2u);
    EXPECT_FLOAT_EQ(escenario.moves[1].z, 1.0f);
    EXPECT_FALSE(sender.dentro);

    escenario.FinishMove();
    // The switch is marked as entered as soon as the return move ends, while input is still off.
    // Marked later, it could take the returning character for a new arrival and toggle again.
    EXPECT_TRUE(sender.dentro);
    EXPECT_FALSE(other.dentro) << "only the switch that reported";
    EXPECT_FALSE(personaja->ButtonsEnabled());
    Seconds(0.6f);
    EXPECT_FALSE(personaja->Hidden());
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_TRUE(escenario.camara->zoomEnabled);
}

// Cancels after the move has started. The test then finishes that move itself: a trip that had
// survived would wait 1.5 s and ask for the way back, so 3 s without a second move show that
// nothing is left.
TEST_F(AccionesTest, CancelPendingStopsTheFlyToDoorHalfWay) {
    fondos.assign(6, FondoData{});
    fondos[5].puerta.push_back(Puerta("PUERTA", 1.5f, false));
    Level();
    acciones->SetTriggerPuerta("PUERTA", true, "luz");
    Seconds(0.6f);
    ASSERT_EQ(escenario.moves.size(), 1u);
    ASSERT_FALSE(escenario.camara->zoomEnabled);
    acciones->CancelPending();
    EXPECT_TRUE(escenario.camara->zoomEnabled) << "the zoom the trip had taken comes back";
    escenario.FinishMove();
    Seconds(3.0f);
    EXPECT_EQ(escenario.moves.size(), 1u);
}

// The trip cannot start while another move runs. Input and visibility must then stay as they were,
// because the steps that give them back belong to the trip.
TEST_F(AccionesTest, DoorReportDuringARunningMoveDoesNotStrandTheCharacter) {
    fondos.assign(6, FondoData{});
    fondos[5].puerta.push_back(Puerta("PUERTA", 1.5f, false));
    Level();
    escenario.teletransporting = true;
    acciones->SetTriggerPuerta("PUERTA", true, "luz");
    Seconds(1.0f);
    EXPECT_TRUE(escenario.moves.empty());
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_FALSE(personaja->Hidden());
}

TEST_F(AccionesTest, DoorInTheWindowGetsTheReportAndNoTripStarts) {
    fondos.assign(6, FondoData{});
    fondos[5].puerta.push_back(Puerta("PUERTA", 1.5f, false));
    Level();
    // This time the door exists as an active object. It gets its escenario before Init and one
    // frame to run before the report arrives.
    auto& go = engine.scene().CreateGameObject("puerta_PUERTA", root);
    auto& door = go.AddComponent<ObjetoPuerta>();
    door.servicios.escenario = &escenario;
    door.Init(fondos[5].puerta[0], 6);
    Frames(1);

    acciones->SetTriggerPuerta("PUERTA", true, "boton");
    Seconds(1.0f);
    EXPECT_TRUE(escenario.moves.empty());
    // The door keeps reports by sender name, so boton is the key and the reported value its entry.
    ASSERT_EQ(door.GetTriggers().count("boton"), 1u);
    EXPECT_TRUE(door.GetTriggers().at("boton"));

    go.SetActive(false);
    // Reports the opposite value, so a report that reached the inactive door would show as false.
    acciones->SetTriggerPuerta("PUERTA", false, "boton");
    EXPECT_TRUE(door.GetTriggers().at("boton")) << "an inactive door is not in the window";
}

// ---- Light-switch groups ----

TEST_F(AccionesTest, GroupWithEverySwitchPressedIsInactivatedAndReportedOnce) {
    AddLuz("l1", "G", true);
    AddLuz("l2", "G", true);
    AddLuz("fuera", "H", false);
    LuzPrueba& apagada = AddLuz("l3", "G", false);
    apagada.gameObject().SetActive(false);  // not on the stage: it does not count

    acciones->SetTriggerGroup("G", true, "l2");
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"SetObjectInactiveZ:l1", "SetObjectInactiveZ:l2"}));
    EXPECT_EQ(sonidos, (std::vector<std::string>{"OnGroupTriggered(G)"}));
}

// The reporting switch is pressed, yet the whole group is examined, so l2 holds it back.
TEST_F(AccionesTest, GroupWithOneSwitchUnpressedDoesNothing) {
    AddLuz("l1", "G", true);
    AddLuz("l2", "G", false);
    acciones->SetTriggerGroup("G", true, "l1");
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_TRUE(sonidos.empty());
}

// ---- Notes ----

TEST_F(AccionesTest, ButtonNoteLightsEveryActiveNoteButtonOfThatName) {
    auto boton = [](const std::string& name, BotonData::TIPO tipo) {
        BotonData b;
        b.name = name;
        b.tipo = tipo;
        b.extraData = R"({"nota": "do"})";
        return b;
    };
    // Two buttons qualify, and each of the others misses a single condition: apagada is inactive,
    // pulsador has another type and otra another name.
    BotonPrueba& nota1 = Add<BotonPrueba>(boton("nota", BotonData::TIPO::NOTA_MUSICA));
    BotonPrueba& nota2 = Add<BotonPrueba>(boton("nota", BotonData::TIPO::NOTA_MUSICA));
    BotonPrueba& apagada = Add<BotonPrueba>(boton("nota", BotonData::TIPO::NOTA_MUSICA));
    apagada.gameObject().SetActive(false);
    BotonPrueba& pulsador = Add<BotonPrueba>(boton("nota", BotonData::TIPO::PULSADOR));
    BotonPrueba& otra = Add<BotonPrueba>(boton("otra", BotonData::TIPO::NOTA_MUSICA));

    acciones->PlayButtonNote("nota", false);
    // Waits as long as after the lit call below, so an unpressed button here does not merely mean
    // looking too early.
    Seconds(0.2f);
    EXPECT_FALSE(nota1.Pulsado()) << "without light the note only sounds";

    acciones->PlayButtonNote("nota", true);
    Seconds(0.2f);
    EXPECT_TRUE(nota1.Pulsado());
    EXPECT_TRUE(nota2.Pulsado());
    EXPECT_FALSE(apagada.Pulsado());
    EXPECT_FALSE(pulsador.Pulsado());
    EXPECT_FALSE(otra.Pulsado());
}

// ---- Voices ----

TEST_F(AccionesTest, VoiceOffPlaysOnlyPositiveLineNumbersWithoutForce) {
    // The whole text must be one whole number above zero that fits an int. Spaces around it and a
    // plus sign are accepted, but 4x is refused rather than read as 4, and 99999999999 is too
    // large. Refused texts make no sound.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"7", 7},
        {" 12 ", 12},
        {"+3", 3},
        {"0", std::nullopt},
        {"-4", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"4x", std::nullopt},
        {"2.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, voice] : cases) {
        SCOPED_TRACE(text);
        // Clears the sounds of the row before, as the comparison is with the full list.
        sonidos.clear();
        acciones->PlayVoiceOff(text, "boton");
        if (voice)
            EXPECT_EQ(sonidos, std::vector<std::string>{"PlayVoiceOff(" + std::to_string(*voice) + ",false)"});
        else
            EXPECT_TRUE(sonidos.empty());
    }
}

// ---- Lookups ----

TEST_F(AccionesTest, LookupsTakeTheFirstMatchInOrderAndNothingWithoutALevel) {
    fondos.assign(3, FondoData{});
    PaloData palo;
    palo.name = "PALO";
    fondos[1].palos.push_back(palo);
    fondos[2].palos.push_back(palo);
    puzzles.resize(3);
    puzzles[0].id = "P0";
    puzzles[0].solved = true;
    puzzles[1].id = "P1";
    puzzles[2].id = "P1";
    Level();

    const auto found = acciones->GetPaloData("PALO");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, 1);
    EXPECT_EQ(found->second, &fondos[1].palos[0]);
    EXPECT_FALSE(acciones->GetPaloData("nadie"));
    EXPECT_EQ(acciones->GetPuzzleData("P1"), &puzzles[1]);
    EXPECT_EQ(acciones->GetPuzzleData("nadie"), nullptr);
    EXPECT_EQ(acciones->GetNextUnsolvedPuzzle(), &puzzles[1]);
    // Both records named P1 have to be solved, since the search goes by record and not by id. The
    // change is seen without another Level().
    puzzles[1].solved = puzzles[2].solved = true;
    EXPECT_EQ(acciones->GetNextUnsolvedPuzzle(), nullptr);

    // Without a level a lookup must answer with nothing: PALO was found above and is gone now,
    // though fondos still holds it.
    acciones->SetLevel(nullptr, nullptr);
    EXPECT_FALSE(acciones->GetPaloData("PALO"));
    EXPECT_EQ(acciones->GetPuzzleData("P0"), nullptr);
    EXPECT_EQ(acciones->GetTriggerData("T"), nullptr);
}
