// The pools: filling up to a size, growth by one, first-in first-out reuse, names, and what a
// return undoes.
#include <set>

#include "objects/ObjetoEntradaTeletransporte.h"
#include "objects/ObjetoFragmento.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetoLimite.h"
#include "objects/ObjetoSalidaTeletransporte.h"
#include "objects/ObjetosFixture.h"

using objetos_test::ObjetosTest;

namespace {

// Lends, returns and refills the pools of the fixture's PoolManager and watches the free counts,
// the pool object's children and the state of each object that passes through. The pools start
// empty, so a test that wants stock calls Init first, and one that does not gets a new object from
// each borrow. A lent object leaves the count at once but stays a child of the manager until its
// user moves it, and returning it brings it back hidden, under its pool name.
class PoolManagerTest : public ObjetosTest {
protected:
    // Counts the objects waiting in each pool, not those lent out. Comparing the whole list at
    // once catches a pool that was left out of the filling.
    std::vector<int> Counts() const {
        return {pools->CountObjetoBoton(),
                pools->CountSombraAnimada(),
                pools->CountObjetoInterruptorLuz(),
                pools->CountObjetoEntradaTeletransporte(),
                pools->CountObjetoSalidaTeletransporte(),
                pools->CountObjetoFragmento(),
                pools->CountObjetoLimite()};
    }
};

TEST_F(PoolManagerTest, InitFillsEveryPoolToTwentyAndTwiceStillTwenty) {
    EXPECT_EQ(PoolManager::instance, pools);
    EXPECT_EQ(Counts(), std::vector<int>(7, 0));
    pools->Init();
    EXPECT_EQ(Counts(), std::vector<int>(7, 20));
    // The child count is taken between the two Init calls because equal pool counts alone would
    // not show objects created on the second call and then dropped.
    const std::size_t children = pools->gameObject().childCount();
    pools->Init();
    EXPECT_EQ(Counts(), std::vector<int>(7, 20));
    EXPECT_EQ(pools->gameObject().childCount(), children);
    for (const auto& child : pools->gameObject().children()) EXPECT_FALSE(child->activeSelf()) << child->name();
}

// With true the number is a target: asking for 3 when 5 are waiting adds none. With false it is an
// amount to add, so 5 becomes 8.
TEST_F(PoolManagerTest, PopulateTopsUpOrAdds) {
    pools->PopulateObjetoBoton(5, true);
    EXPECT_EQ(pools->CountObjetoBoton(), 5);
    pools->PopulateObjetoBoton(3, true);
    EXPECT_EQ(pools->CountObjetoBoton(), 5);
    pools->PopulateObjetoBoton(3, false);
    EXPECT_EQ(pools->CountObjetoBoton(), 8);
}

TEST_F(PoolManagerTest, TwentyFirstBorrowCreatesExactlyOneObject) {
    pools->Init();
    const std::size_t children = pools->gameObject().childCount();
    std::set<engine::GameObject*> seen;
    // Twenty borrows empty the pool and the 21st has to create its object. The set shows that no
    // object was handed out twice, and the single extra child shows that the pool grows by one and
    // not by another batch.
    for (int i = 0; i < 21; ++i) {
        engine::GameObject* go = pools->BorrowObjetoBoton();
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->activeSelf()) << "handed out hidden";
        EXPECT_EQ(go->parent(), &pools->gameObject());
        seen.insert(go);
    }
    EXPECT_EQ(seen.size(), 21u);
    EXPECT_EQ(pools->gameObject().childCount(), children + 1);
    EXPECT_EQ(pools->CountObjetoBoton(), 0);
}

// They are returned as b, c, a, so the order of return decides and not the order of creation; a
// last-in first-out pool would hand out a first.
TEST_F(PoolManagerTest, ReturnedObjectsComeBackFirstInFirstOut) {
    engine::GameObject* a = pools->BorrowObjetoLimite();
    engine::GameObject* b = pools->BorrowObjetoLimite();
    engine::GameObject* c = pools->BorrowObjetoLimite();
    pools->ReturnObjetoLimite(*b);
    pools->ReturnObjetoLimite(*c);
    pools->ReturnObjetoLimite(*a);
    EXPECT_EQ(pools->BorrowObjetoLimite(), b);
    EXPECT_EQ(pools->BorrowObjetoLimite(), c);
    EXPECT_EQ(pools->BorrowObjetoLimite(), a);
}

TEST_F(PoolManagerTest, EveryKindCarriesItsBehaviourAndPoolName) {
    pools->Init();
    struct Kind {
        std::function<engine::GameObject*(PoolManager&)> borrow;
        std::function<void(PoolManager&, engine::GameObject&)> give;
        // The name on creation and the name after a return are kept apart because they differ for
        // one kind: the teleport exit starts as _pool_SalidaTeletransporte and comes back as
        // _pool_ObjetoSalidaTeletransporte.
        const char* created;
        const char* returned;
        std::function<bool(engine::GameObject&)> carries;
    };
    const Kind kinds[] = {
        {[](PoolManager& p) { return p.BorrowObjetoBoton(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnObjetoBoton(g); }, "_pool_ObjetoBoton",
         "_pool_ObjetoBoton",
         [](engine::GameObject& g) {
             // A light switch must not turn up in the button pool, so the absence of its component
             // is checked as well.
             return g.GetComponent<ObjetoBoton>() && !g.GetComponent<ObjetoInterruptorLuz>() &&
                    g.GetComponent<engine::SpriteRenderer>();
         }},
        {[](PoolManager& p) { return p.BorrowSombraAnimada(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnSombraAnimada(g); }, "_pool_SombraAnimada",
         "_pool_SombraAnimada", [](engine::GameObject& g) { return g.GetComponent<engine::Animator>() != nullptr; }},
        {[](PoolManager& p) { return p.BorrowObjetoInterruptorLuz(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnObjetoInterruptorLuz(g); }, "_pool_ObjetoInterruptorLuz",
         "_pool_ObjetoInterruptorLuz",
         [](engine::GameObject& g) {
             return g.GetComponent<ObjetoInterruptorLuz>() && g.GetComponent<engine::SpriteRenderer>();
         }},
        {[](PoolManager& p) { return p.BorrowObjetoEntradaTeletransporte(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnObjetoEntradaTeletransporte(g); },
         "_pool_ObjetoEntradaTeletransporte", "_pool_ObjetoEntradaTeletransporte",
         [](engine::GameObject& g) { return g.GetComponent<ObjetoEntradaTeletransporte>() != nullptr; }},
        {[](PoolManager& p) { return p.BorrowObjetoSalidaTeletransporte(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnObjetoSalidaTeletransporte(g); },
         "_pool_SalidaTeletransporte", "_pool_ObjetoSalidaTeletransporte",
         [](engine::GameObject& g) { return g.GetComponent<ObjetoSalidaTeletransporte>() != nullptr; }},
        {[](PoolManager& p) { return p.BorrowObjetoFragmento(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnObjetoFragmento(g); }, "_pool_ObjetoFragmento",
         "_pool_ObjetoFragmento", [](engine::GameObject& g) { return g.GetComponent<ObjetoFragmento>() != nullptr; }},
        {[](PoolManager& p) { return p.BorrowObjetoLimite(); },
         [](PoolManager& p, engine::GameObject& g) { p.ReturnObjetoLimite(g); }, "_pool_ObjetoLimite",
         "_pool_ObjetoLimite", [](engine::GameObject& g) { return g.GetComponent<ObjetoLimite>() != nullptr; }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.created);
        engine::GameObject* go = k.borrow(*pools);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), k.created);
        EXPECT_TRUE(k.carries(*go));
        // Parent, name and active flag are all changed first, so that the checks after the return
        // fail if any of the three is not undone.
        go->SetParent(panel, false);
        go->setName("in use");
        go->SetActive(true);
        k.give(*pools, *go);
        EXPECT_EQ(go->name(), k.returned);
        EXPECT_EQ(go->parent(), &pools->gameObject());
        EXPECT_FALSE(go->activeSelf());
    }
}

TEST_F(PoolManagerTest, ReturnTearsDownButtonsAndLimits) {
    BotonData data = Record("b");
    ObjetoBoton& b = Build(data);
    LimiteData limiteData;
    engine::GameObject* go = pools->BorrowObjetoLimite();
    auto* limite = go->GetComponent<ObjetoLimite>();
    // Both objects have to be initialised before they go back, otherwise IsInit() being false
    // afterwards would prove nothing.
    limite->Init(limiteData, 1);
    pools->ReturnObjetoBoton(b.gameObject());
    pools->ReturnObjetoLimite(*go);
    EXPECT_FALSE(b.IsInit());
    EXPECT_FALSE(limite->IsInit());
    EXPECT_EQ(pools->CountObjetoBoton(), 1);
}

// A second entry for the same object would let two later borrowers receive it at once.
TEST_F(PoolManagerTest, GivingBackTwiceKeepsOneEntry) {
    engine::GameObject* go = pools->BorrowObjetoFragmento();
    pools->ReturnObjetoFragmento(*go);
    pools->ReturnObjetoFragmento(*go);
    EXPECT_EQ(pools->CountObjetoFragmento(), 1);
}

TEST_F(PoolManagerTest, MissingTemplatesYieldNothingAndButtonsGoWithoutAShadow) {
    objetos_test::LogCapture log;
    pools->sombraAnimadaTemplate = nullptr;
    // Has to happen before Init, which would otherwise fill the pool from this file. The other
    // pools must still reach 20, so one missing template does not stop the filling.
    std::filesystem::remove(dir / "Prefabs/SalidaTeletransporte.json");
    pools->Init();
    EXPECT_EQ(pools->CountSombraAnimada(), 0);
    EXPECT_EQ(pools->CountObjetoSalidaTeletransporte(), 0);
    EXPECT_EQ(pools->CountObjetoEntradaTeletransporte(), 20);
    EXPECT_EQ(pools->BorrowObjetoSalidaTeletransporte(), nullptr);
    // At least one, because the message may come again with each further attempt, such as the
    // borrow above.
    EXPECT_GE(log.Count("the template SalidaTeletransporte is missing"), 1);

    BotonData data = Record("b");
    data.sombraAnimada = true;
    ObjetoBoton& b = Build(data);
    EXPECT_TRUE(b.IsInit());
    EXPECT_EQ(b.SombraAnimada(), nullptr);
}

TEST_F(PoolManagerTest, InstanceGoesWithTheManager) {
    // Taken while the manager still lives, to check that its pool reference empties when the
    // manager is destroyed.
    const ServiciosObjeto conPools = Servicios();
    engine.scene().DestroyImmediate(&pools->gameObject());
    // The fixture's pointer would dangle after the destruction, and Servicios() is called again
    // below to equip the button.
    pools = nullptr;
    EXPECT_EQ(PoolManager::instance, nullptr);
    EXPECT_FALSE(conPools.pool) << "what was handed the pools sees them go";
    // A button without pools builds without a shadow.
    auto& go = engine.scene().CreateGameObject("b", panel);
    // Buttons from the pool come with a sprite renderer; this one is built by hand, so it gets its
    // own.
    go.AddComponent<engine::SpriteRenderer>();
    auto& b = go.AddComponent<ObjetoBoton>();
    BotonData data = Record("b");
    data.sombraAnimada = true;
    b.servicios = Servicios();
    b.Init(data, 1);
    EXPECT_EQ(b.SombraAnimada(), nullptr);
    // Teardown must also work for a button that has neither a shadow to give back nor a pool to
    // give it to.
    b.OnReturn();
    EXPECT_FALSE(b.IsInit());
}

}  // namespace
