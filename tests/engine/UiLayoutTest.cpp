/*
 * Checks where rects end up, in local canvas units and in screen pixels, as anchors, sizes, the
 * screen and layout groups change. A test sets up rects, runs frames where the result depends on
 * one, and compares the Transform or the rect with numbers worked out by hand. Several tests read
 * a Transform right after a change and again after a frame, so that both the immediate answer and
 * the one from the frame's update must agree. Hidden objects are held to the same placement as
 * visible ones.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// Each side is compared on its own, so a failure shows which one is off. The tolerance covers
// float rounding from the scale factors.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class UiLayoutTest : public UiTest {};

TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match, scale;
    } cases[] = {
        {{540, 960}, 0.5f, 0.5f},   {{1080, 1920}, 0.5f, 1.0f},    {{1080, 1080}, 0.5f, 0.75f},
        {{1080, 1080}, 0.0f, 1.0f}, {{1080, 1080}, 1.0f, 0.5625f}, {{2160, 960}, 0.5f, 1.0f},
        {{540, 960}, 7.0f, 0.5f}, // a match beyond 1 counts as 1
    };
    // At 1080 x 1080 the width ratio is 1 and the height ratio 0.5625; halfway in log space is the
    // square root of their product, 0.75. For 2160 x 960 the ratios 2 and 0.5 cancel to 1, where a
    // plain average would give 1.25.
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiLayoutTest, ScreenCanvasPlacesItselfAndFollowsAResize) {
    // Pinned to the top-right corner, 20 units in.
    RectTransform* corner = MakeRect("Corner", root(), {-20, -20}, {200, 100});
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    // Set again after the anchors and the pivot changed, so that the offset is counted from the
    // parent's top-right corner.
    corner->SetAnchoredPosition({-20, -20});
    world->Frame(kFrame);

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectVec(root()->position(), {270, 480, 0}, "canvas position");
    ExpectVec(root()->localScale(), {0.5f, 0.5f, 1}, "canvas scale");
    // The canvas rect is in its own units around a centred pivot, while its position is in pixels:
    // 1080 x 1920 units at scale 0.5 fill the 540 x 960 screen.
    ExpectRect(RectTransform::Of(*canvas->gameObject())->rect(), {-540, -960, 1080, 1920}, "canvas rect");
    // 20 units are 10 pixels, so the corner is pinned at (530, 950). Its 100 x 50 pixels extend
    // left and down from there, to (430, 900).
    ExpectRect(corner->ScreenRect(), {430, 900, 100, 50}, "corner at 540x960");

    Screen::SetResolution(1080, 1080, false); // scale 0.75, canvas 1440 x 1440 units
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.75f);
    // The Transform is right at once, before any frame: game code may read it straight after a resize.
    ExpectVec(corner->transform()->position(), {1065, 1065, 0}, "corner pivot after resize");
    // At scale 0.75 the margin is 15 pixels and the size 150 x 75, so from (1065, 1065) the rect
    // starts at (915, 990).
    ExpectRect(corner->ScreenRect(), {915, 990, 150, 75}, "corner after resize");
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-20, -20));
    // The frame's own update must arrive at the same place and not apply the resize a second time.
    world->Frame(kFrame);
    ExpectRect(corner->ScreenRect(), {915, 990, 150, 75}, "corner after a frame");
}

TEST_F(UiLayoutTest, AnchorsAndPivotPlaceTheRect) {
    // A 400 x 200 panel at the centre: 200 x 100 pixels at (170, 430).
    RectTransform* panel = MakeRect("Panel", root(), {0, 0}, {400, 200});
    // The size is the anchors' span in the parent plus sizeDelta. With margins, 400 - 40 = 360
    // units make 180 pixels. In the moved stretch, 300 x 100 units make 150 x 50 pixels, and 50
    // units shift it by 25 pixels from (170, 430) to (195, 455).
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect screen;
    } cases[] = {
        {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {245, 467.5f, 50, 25}},
        {"bottom-left point", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {175, 440, 50, 25}},
        {"top-right point", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {315, 500, 50, 25}},
        {"stretch to fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {170, 430, 200, 100}},
        {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}, {180, 435, 180, 90}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 40}, {0, 0}, {170, 510, 200, 20}},
        {"stretch moved", {0, 0}, {1, 1}, {0, 0}, {-100, -100}, {50, 50}, {195, 455, 150, 50}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(c.name, panel->transform(), {0, 0}, c.sizeDelta);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->SetAnchoredPosition(c.position);
        ExpectRect(rt->ScreenRect(), c.screen, c.name);
        // The Transform holds the pivot's place relative to the parent's pivot, in parent units.
        const glm::vec2 pivotPixels = c.screen.min() + c.pivot * c.screen.size();
        // The panel's pivot is at pixel (270, 480), and one pixel is two units. For the top-right
        // case the pivot is at (365, 525), which gives a local position of (190, 90).
        const glm::vec2 expectedLocal = (pivotPixels - glm::vec2(270, 480)) * 2.0f;
        ExpectVec(rt->transform()->localPosition(), glm::vec3(expectedLocal, 0), c.name);
    }
    // Child 4 is the fifth case, the stretch with margins, so this index depends on the order of
    // the table.
    ExpectRect(panel->transform()->GetChild(4)->gameObject()->GetComponent<RectTransform>()->rect(),
               {-180, -90, 360, 180}, "local rect relative to the pivot");
}

TEST_F(UiLayoutTest, TransformAndAnchoredPositionFollowEachOther) {
    RectTransform* rt = MakeRect("Item", root(), {0, 0}, {100, 100});
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetAnchoredPosition({10, 20});
    // The parent's bottom-left corner is at (-540, -960) from its pivot; adding (10, 20) gives
    // (-530, -940).
    ExpectVec(rt->transform()->localPosition(), {-530, -940, 0}, "written from the anchored position");

    // Someone else moves the Transform (a tween to the parent's centre): the rect adopts it.
    rt->transform()->SetLocalPosition({0, 0, 5});
    // Read before any frame: the anchored position is worked out from the moved Transform, and the
    // centre is (540, 960) away from the bottom-left anchor.
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(540, 960));
    world->Frame(kFrame);
    ExpectVec(rt->transform()->localPosition(), {0, 0, 5}, "not pulled back by the next sync");
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(540, 960));

    // A change of the anchors moves the Transform, keeping the anchored position.
    rt->anchorMin = rt->anchorMax = {1, 1};
    world->Frame(kFrame);
    // The anchor is now the top-right corner at (540, 960), and the kept offset of (540, 960) is
    // added to it. The z of 5, which no anchor controls, stays.
    ExpectVec(rt->transform()->localPosition(), {1080, 1920, 5}, "after the anchors moved");
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(540, 960));

    // Local scale shrinks the rect on screen around the pivot.
    rt->SetAnchoredPosition({-100, -100});
    rt->transform()->SetLocalScale({0.5f, 1, 1});
    // The pivot is at pixel (490, 910). The width halves from 50 to 25 pixels around it, giving
    // 477.5 on the left, while the height stays 50.
    ExpectRect(rt->ScreenRect(), {477.5f, 885, 25, 50}, "half x-scale");
}

TEST_F(UiLayoutTest, CopyOfAnInactiveTemplateStartsAtItsPlace) {
    // An inactive template under the canvas, copied at its own world position under its own parent.
    RectTransform* panel = MakeRect("Panel", root(), {0, 300}, {600, 400});
    RectTransform* alert = MakeRect("Alert", panel->transform(), {0, 0}, {500, 80});
    // Anchored to the middle of the panel's top edge, so the copy's place depends on its parent's
    // size and not only on an offset from the centre.
    alert->anchorMin = alert->anchorMax = {0.5f, 1};
    alert->SetAnchoredPosition({0, -50});
    alert->gameObject()->SetActive(false);
    world->Frame(kFrame);

    Transform* t = alert->transform();
    // The copy is given a world position, not an anchored one. Its anchored position has to be
    // derived from that under the same parent, and must come out as the template's (0, -50).
    GameObject* copy = Instantiate(alert->gameObject(), t->position(), t->rotation(), t->parent());
    copy->SetActive(true);
    auto* rt = copy->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, -50, 1e-3f);
    // Moving on from the value just read would carry any error in it along; 200 units up must be
    // exactly 100 pixels above the template.
    rt->SetAnchoredPosition(rt->anchoredPosition() + glm::vec2(0, 200));
    world->Frame(kFrame);
    ExpectVec(copy->transform()->position(), t->position() + glm::vec3(0, 100, 0), "risen 200 units");
}

TEST_F(UiLayoutTest, HiddenScreensFollowANewScreenSizeAndTheirOwnSize) {
    // A hidden full-screen panel with a close button in its top-right corner, 20 units in.
    RectTransform* screen = MakeRect("Screen", root(), {0, 0}, {0, 0});
    screen->anchorMin = {0, 0};
    screen->anchorMax = {1, 1};
    RectTransform* close = MakeRect("Close", screen->transform(), {0, 0}, {80, 80});
    close->anchorMin = close->anchorMax = close->pivot = {1, 1};
    close->SetAnchoredPosition({-20, -20});
    screen->gameObject()->SetActive(false);
    // Several frames pass with the panel hidden, so the changes that follow must be noticed after
    // a quiet stretch and not only just after the panel was made.
    world->StepFrames(3, kFrame);
    ExpectVec(close->transform()->position(), {530, 950, 0}, "hidden, at 540x960");

    Screen::SetResolution(1080, 1080, false); // scale 0.75, canvas 1440 x 1440 units
    // Read without a frame in between: being inactive must not leave the button at its old pixel
    // position.
    ExpectVec(close->transform()->position(), {1065, 1065, 0}, "hidden, after the resize");
    world->StepFrames(3, kFrame);
    ExpectVec(close->transform()->position(), {1065, 1065, 0}, "hidden, frames later");

    screen->sizeDelta = {-200, -200}; // 100 units in from each edge
    world->Frame(kFrame);
    // 100 units in from the edge are 75 pixels, so the panel's corner is at 1005. The button's own
    // 20 units take off another 15, which leaves 990.
    ExpectVec(close->transform()->position(), {990, 990, 0}, "hidden, inside its smaller parent");
    screen->gameObject()->SetActive(true);
    world->Frame(kFrame);
    ExpectVec(close->transform()->position(), {990, 990, 0}, "shown");
}

// Here the changes are made to children of the hidden panel while the panel itself stays as it is,
// so looking at the panel alone would not reveal them.
TEST_F(UiLayoutTest, AHiddenPanelFollowsChangesBelowIt) {
    RectTransform* screen = MakeRect("Screen", root(), {0, 0}, {400, 400});
    RectTransform* box = MakeRect("Box", screen->transform(), {0, 0}, {100, 100});
    RectTransform* corner = MakeRect("Corner", box->transform(), {0, 0}, {10, 10});
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    screen->gameObject()->SetActive(false);
    world->StepFrames(3, kFrame);
    ExpectVec(corner->transform()->localPosition(), {50, 50, 0}, "hidden, at the box's corner");

    // Widening from 100 to 300 around a centred pivot moves the right edge from 50 to 150. The top
    // edge stays at 50.
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    world->StepFrames(3, kFrame);
    ExpectVec(corner->transform()->localPosition(), {150, 50, 0}, "after the box below the panel widened");

    RectTransform* late = MakeRect("Late", screen->transform(), {0, 0}, {10, 10});
    // The anchors are plain fields written after the rect was made, with no setter called
    // afterwards. The new child must still land in the bottom-left corner of the 400 x 400 panel,
    // at (-200, -200).
    late->anchorMin = late->anchorMax = late->pivot = {0, 0};
    world->StepFrames(3, kFrame);
    ExpectVec(late->transform()->localPosition(), {-200, -200, 0}, "a child made in the hidden panel");
}

TEST_F(UiLayoutTest, AWorldPanelLeftAloneKeepsItsRectsAndFollowsEachChange) {
    // A world-space panel 200 x 100 with a badge pinned to its top-right corner.
    Canvas* panel = MakeCanvas("Panel", 0);
    panel->renderMode = RenderMode::WorldSpace;
    // This local `root` hides the fixture's root(); the rects below hang under the world-space
    // panel, not under the screen canvas.
    RectTransform* root = RectTransform::Of(*panel->gameObject());
    // Unlike the screen canvas, which takes its size from the screen, this one is as large as its
    // sizeDelta says.
    root->sizeDelta = {200, 100};
    RectTransform* badge = MakeRect("Badge", root->transform(), {0, 0}, {20, 20});
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    world->StepFrames(3, kFrame);
    ExpectVec(badge->transform()->localPosition(), {100, 50, 0}, "at the corner");

    root->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    world->Frame(kFrame);
    ExpectVec(badge->transform()->localPosition(), {200, 50, 0}, "after the panel widened");

    // Made later and anchored after it was made: placed at the next frame all the same.
    RectTransform* late = MakeRect("Late", root->transform(), {10, 0}, {10, 10});
    late->anchorMin = late->anchorMax = {0, 0};
    world->Frame(kFrame);
    // The panel's bottom-left corner is at (-200, -50), and the offset of 10 units to the right is
    // kept when the anchors change.
    ExpectVec(late->transform()->localPosition(), {-190, -50, 0}, "a child made later");

    // Hidden while the panel shrinks, shown again at its new corner.
    badge->gameObject()->SetActive(false);
    world->Frame(kFrame);
    // The badge is inactive during this change, so it must catch up when it is shown. Its corner
    // moves from 200 to 50, half of the new width of 100.
    root->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    world->Frame(kFrame);
    badge->gameObject()->SetActive(true);
    world->Frame(kFrame);
    ExpectVec(badge->transform()->localPosition(), {50, 50, 0}, "shown after the panel shrank");
    // The left edge is now at -50, plus the offset of 10.
    ExpectVec(late->transform()->localPosition(), {-40, -50, 0}, "the later child follows too");
}

// A centred row takes 3 x 100 + 2 x 20 = 340 units, so it starts at -170 and the first centre is
// -120. With expansion each cell gets (480 - 40) / 3 = 146.667 units, and a child grows to that
// only if the group controls its size. The lower column ends at -150 + 10 = -140, so its last
// centre is -115.
TEST_F(UiLayoutTest, LayoutGroupsPlaceActiveChildren) {
    // A 500 x 300 group, padding 10 all round (inner 480 x 280), spacing 20; three 100 x 50 children and a
    // hidden one, which takes no place.
    struct Case {
        const char* name;
        bool vertical, control, expand;
        TextAnchor alignment;
        std::vector<float> centres; // along the row (x) or the column (y), from the group's pivot
        float size;                 // each child's size along it
        float across, acrossSize;   // centre and size across
    } cases[] = {
        {"row, centred", false, false, false, TextAnchor::MiddleCenter, {-120, 0, 120}, 100, 0, 50},
        {"row, upper left", false, false, false, TextAnchor::UpperLeft, {-190, -70, 50}, 100, 115, 50},
        {"row, cells share the space",
         false,
         false,
         true,
         TextAnchor::MiddleCenter,
         {-166.667f, 0, 166.667f},
         100,
         0,
         50},
        {"row, children fill",
         false,
         true,
         true,
         TextAnchor::UpperLeft,
         {-166.667f, 0, 166.667f},
         146.667f,
         0,
         280},
        {"column, lower centre", true, false, false, TextAnchor::LowerCenter, {25, -45, -115}, 50, 0, 100},
    };
    for (const Case& c : cases) {
        RectTransform* group = MakeRect(c.name, root(), {0, 0}, {500, 300});
        LayoutGroup* layout = nullptr;
        if (c.vertical)
            layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
        else
            layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->padding = {10, 10, 10, 10};
        layout->spacing = 20;
        layout->childAlignment = c.alignment;
        // Width and height always share one setting here, so a row's controlled children also fill
        // the inner height of 280.
        layout->childControlWidth = layout->childControlHeight = c.control;
        layout->childForceExpandWidth = layout->childForceExpandHeight = c.expand;
        std::vector<RectTransform*> children;
        for (int i = 0; i < 4; ++i)
            children.push_back(MakeRect("Child" + std::to_string(i), group->transform(), {0, 0}, {100, 50}));
        children[1]->gameObject()->SetActive(false);
        // The hidden child is dropped from the list as well, so that the remaining indices match
        // the three expected centres. It stays under the group, which has to skip it.
        children.erase(children.begin() + 1);
        world->Frame(kFrame);

        // Index 0 of a glm vector is x and 1 is y, so `1 - along` picks the other axis.
        const int along = c.vertical ? 1 : 0;
        for (size_t i = 0; i < children.size(); ++i) {
            const std::string what = std::string(c.name) + ", child " + std::to_string(i);
            const glm::vec3 local = children[i]->transform()->localPosition();
            const glm::vec2 size = children[i]->rect().size();
            EXPECT_NEAR(local[along], c.centres[i], 0.01f) << what;
            EXPECT_NEAR(size[along], c.size, 0.01f) << what;
            EXPECT_NEAR(local[1 - along], c.across, 0.01f) << what;
            EXPECT_NEAR(size[1 - along], c.acrossSize, 0.01f) << what;
        }
        group->gameObject()->SetActive(false);
    }
}

TEST_F(UiLayoutTest, LayoutPicksUpChildrenAddedLater) {
    // The wave bar: dots made at run time under a row that spreads them.
    RectTransform* bar = MakeRect("DotParent", root(), {0, 0}, {800, 40});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Without control the dots keep their own size and only their positions are spread.
    row->childControlWidth = row->childControlHeight = false;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Goes over the children afresh on each call, so dots added after the first check are
    // included.
    auto centres = [&] {
        std::vector<float> xs;
        for (size_t i = 0; i < bar->transform()->childCount(); ++i)
            xs.push_back(bar->transform()->GetChild(i)->localPosition().x);
        return xs;
    };
    for (int i = 0; i < 4; ++i) MakeRect("Dot", bar->transform(), {0, 0}, {10, 10});
    world->Frame(kFrame);
    // Four dots share 800 units in cells of 200, which puts the first centre at -400 + 100 = -300.
    EXPECT_EQ(centres(), (std::vector<float>{-300, -100, 100, 300}));
    MakeRect("Dot", bar->transform(), {0, 0}, {10, 10});
    // The row has already been laid out once, so the fifth dot has to trigger a new pass that
    // moves the old dots too: cells are now 160 wide and the first centre is -320.
    world->Frame(kFrame);
    EXPECT_EQ(centres(), (std::vector<float>{-320, -160, 0, 160, 320}));
}

} // namespace
