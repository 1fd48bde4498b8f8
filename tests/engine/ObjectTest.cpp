/*
 * Runs the engine's object model through the world held by the fixture and checks what game code
 * relies on: handles that go null after destruction, copies that keep their own inner links,
 * lookup, transform maths, and the random and GUID helpers. Holder supplies one reference of each
 * interesting kind, and its VisitRefs names the fields that the scene check later reports.
 * Destruction takes effect only when a frame is run, so tests step the world before expecting
 * null. PoseOnEnable records a pose at the moment it is switched on, which makes the order of
 * events during a reparent visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Holder : public Component {
public:
    Ref<GameObject> inside; // points into the same tree
    Ref<Holder> insideComponent;
    Ref<GameObject> outside; // points out of the tree
    std::vector<Ref<GameObject>> list;
    int value = 0;
    // The strings given here are the field names that appear in the scene check's log line. An
    // empty reference passed to required is reported, while one passed to optional stays silent.
    // The plain int is not visited, yet a copy still carries its value.
    void VisitRefs(RefVisitor& v) override {
        v.required("inside", inside);
        v.optional("insideComponent", insideComponent);
        v.required("outside", outside);
        v.optional("list", list);
    }
};

using ObjectTest = testing_support::WorldTest;

TEST_F(ObjectTest, RefReadsNullOnceTheDestructionHasTakenEffect) {
    GameObject* go = GameObject::Create("Target");
    Holder* h = go->AddComponent<Holder>();
    Ref<GameObject> ref = go;
    Ref<Holder> componentRef = h;
    Ref<Transform> transformRef = go->transform();
    Destroy(go);
    EXPECT_TRUE(ref); // still there until the end of the frame
    world->Frame(kFrame);
    EXPECT_FALSE(ref);
    // Only the object was passed to Destroy, but handles to its component and its transform go
    // null with it.
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_TRUE(ref == nullptr);
    // A fresh object reusing the slot is not reachable through the old handle.
    GameObject* other = GameObject::Create("Other");
    EXPECT_NE(ref.get(), other);
    // Using a dead handle throws instead of touching the old object's memory.
    EXPECT_THROW(ref->SetActive(false), NullReferenceError);
}

TEST_F(ObjectTest, InstantiateRemapsOnlyReferencesInsideTheCopiedTree) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::CreateTemplate("Enemy");
    GameObject* head = GameObject::Create("Head", root->transform());
    head->transform()->SetLocalPosition({0, 2, 0});
    Holder* h = root->AddComponent<Holder>();
    h->inside = head;
    // A component pointing at itself must end up as the copy pointing at the copy, not back at the
    // template.
    h->insideComponent = h;
    h->outside = outside;
    // One element inside the tree and one outside show that remapping is decided per element, not
    // for the list as a whole.
    h->list = {head, outside};
    h->value = 7;
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr); // templates are never found

    // glm takes w first, so this quaternion is the identity. The head's local (0, 2, 0) under a
    // root at (5, 0, 0) gives the (5, 2, 0) expected below.
    GameObject* copy = Instantiate(root, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    Holder* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    GameObject* copiedHead = copy->transform()->Find("Head")->gameObject();
    EXPECT_EQ(ch->inside.get(), copiedHead);
    EXPECT_EQ(ch->insideComponent.get(), ch);
    EXPECT_EQ(ch->outside.get(), outside);
    EXPECT_EQ(ch->list[0].get(), copiedHead);
    EXPECT_EQ(ch->list[1].get(), outside);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(copiedHead->transform()->position(), glm::vec3(5, 2, 0));
    // The template itself is untouched.
    EXPECT_EQ(h->inside.get(), head);
    // The copy of a template is an ordinary object: it can be found, and under the template's
    // unchanged name.
    EXPECT_EQ(GameObject::Find("Enemy"), copy);
}

TEST_F(ObjectTest, SceneCheckReportsEmptyEditorReferencesByObjectAndField) {
    world->RegisterScene("Broken", 0, [] {
        GameObject* parent = GameObject::Create("Canvas");
        Holder* h = GameObject::Create("Panel", parent->transform())->AddComponent<Holder>();
        // Two references stay empty: outside, which is required and gets reported, and
        // insideComponent, which is optional and must not be.
        h->inside = parent;
    });
    world->LoadSceneNow("Broken");
    EXPECT_TRUE(Debug::Contains("Scene 'Broken': Canvas/Panel: Holder.outside is not set"));
    EXPECT_FALSE(Debug::Contains("Holder.inside is not set"));
    EXPECT_FALSE(Debug::Contains("insideComponent"));
}

TEST_F(ObjectTest, FindByNamePathTagAndType) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* home = GameObject::Create("HomeScreen", canvas->transform());
    GameObject* play = GameObject::Create("PlayBtn", home->transform());
    play->SetTag("PlayBtn");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Holder>();
    hidden->SetActive(false);
    GameObject::Create("Shown")->AddComponent<Holder>();

    EXPECT_EQ(GameObject::Find("Canvas/HomeScreen/PlayBtn"), play);
    // A bare name matches at any depth, whereas a name with slashes is followed as a path from the
    // canvas down.
    EXPECT_EQ(GameObject::Find("PlayBtn"), play);
    EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("PlayBtn"), play);
    // By default the inactive holder is left out, giving 1; passing true counts it as well, giving
    // 2.
    EXPECT_EQ(FindObjectsOfType<Holder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Holder>(true).size(), 2u);
    // The button's own active flag is never touched; switching off its parent is enough to hide it
    // from path and tag lookup.
    home->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/HomeScreen/PlayBtn"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("PlayBtn"), nullptr);
}

TEST_F(ObjectTest, TransformsComposeAndReparentKeepsTheWorldPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1}); // one unit along the parent's forward (+X now)
    const glm::vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Without a second argument the world pose is kept, so x stays at 10 + 1 = 11 and the yaw at
    // 90 although the parent is gone.
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-5);
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(parent->transform()->childCount(), 0u);
}

class PoseOnEnable : public Component {
public:
    // All zeros is not a rotation, so w stays 0 and the check on it fails if OnEnable never ran.
    glm::quat rotation{0, 0, 0, 0};
    glm::vec3 position{0};
    void OnEnable() override {
        rotation = transform()->rotation();
        position = transform()->position();
    }
};

// World poses are kept between changes; a component switched on by a move under a new parent must still
// read the pose under that parent, not the one it had.
TEST_F(ObjectTest, AComponentWokenByAReparentSeesTheNewParentsPose) {
    GameObject* turned = GameObject::Create("Turned");
    turned->transform()->SetLocalRotation(Transform::EulerToQuat({0, 90, 0}));
    // Being under an inactive parent keeps the child's component from being enabled until the
    // move.
    turned->SetActive(false);
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetLocalPosition({1, 0, 0});
    GameObject* child = GameObject::Create("Child", turned->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    auto* probe = child->AddComponent<PoseOnEnable>();
    // Passing false keeps the local pose: (0, 0, 1) under a parent at (1, 0, 0) gives (1, 0, 1).
    // Under the old parent, turned by 90 degrees, it would have read (1, 0, 0).
    child->transform()->SetParent(plain->transform(), false);
    // q and -q are the same rotation, hence the absolute value. A stale 90 degree turn would show
    // a w of about 0.707.
    EXPECT_NEAR(std::abs(probe->rotation.w), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(probe->position, glm::vec3(1, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(ObjectTest, RandomIsSeedableWithTheDocumentedBounds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 3);
    // Equal bounds return that bound. Otherwise the upper bound is excluded for ints, but allowed
    // for floats below.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
}

TEST_F(ObjectTest, GuidIsLowercaseEightFourFourFourTwelve) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string g = Guid::NewGuid().ToString();
        // 8 + 4 + 4 + 4 + 12 = 32 hex digits and 4 hyphens make 36, with the hyphens at 8, 13, 18
        // and 23.
        ASSERT_EQ(g.size(), 36u);
        for (size_t k = 0; k < g.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(g[k], '-');
            else
                EXPECT_TRUE((g[k] >= '0' && g[k] <= '9') || (g[k] >= 'a' && g[k] <= 'f')) << g;
        }
        seen.insert(g);
    }
    // The set drops duplicates, so a full 100 means that no value came up twice.
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
