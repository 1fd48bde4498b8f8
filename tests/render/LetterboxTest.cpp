// Fitting a frame into a surface of another size: one scale, aspect kept, centred, and the pointer mapped
// back through the same rectangle.
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

namespace {

using engine::Letterbox;

TEST(LetterboxTest, FillsOneWayKeepsTheAspectAndCentres) {
    struct Case {
        glm::ivec2 frame, surface;
        glm::ivec2 offset, size;
    } cases[] = {
        {{540, 960}, {540, 960}, {0, 0}, {540, 960}},       // the same: nothing to do
        {{486, 864}, {540, 960}, {0, 0}, {540, 960}},       // lowered by a tenth: scaled back up to fill
        {{540, 960}, {1920, 1080}, {656, 0}, {608, 1080}},  // portrait game in a landscape window
        {{540, 960}, {1080, 2400}, {0, 240}, {1080, 1920}}, // a tall phone: bars above and below
        {{1080, 1920}, {540, 960}, {0, 0}, {540, 960}},     // larger than the surface: scaled down
        {{3, 1}, {10, 10}, {0, 3}, {10, 3}},                // odd sizes round to whole pixels
        {{0, -5}, {100, 100}, {0, 0}, {100, 100}},          // sizes below a pixel read as one
        {{100, 100}, {0, 0}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.frame, c.surface);
        EXPECT_EQ(box.offset, c.offset)
            << c.frame.x << "x" << c.frame.y << " in " << c.surface.x << "x" << c.surface.y;
        EXPECT_EQ(box.size, c.size) << c.frame.x << "x" << c.frame.y << " in " << c.surface.x << "x"
                                    << c.surface.y;
    }
    EXPECT_TRUE(Letterbox::Fit({540, 960}, {540, 960}).identity());
    EXPECT_FALSE(Letterbox::Fit({540, 960}, {540, 1000}).identity()); // same width, still bars
}

TEST(LetterboxTest, SurfacePointsMapToTheFrameThroughThePicture) {
    const Letterbox box = Letterbox::Fit({540, 960}, {1920, 1080}); // picture 608 wide from x 656
    struct Case {
        glm::vec2 surface, frame;
    } cases[] = {
        {{960, 540}, {270, 480}}, // centre to centre
        {{656, 0}, {0, 0}},       // the picture's corners to the frame's
        {{1264, 1080}, {540, 960}},
        {{0, 540}, {-582.63f, 480}}, // on a bar: outside the frame, not moved in
    };
    for (const Case& c : cases) {
        const glm::vec2 p = box.SurfaceToFrame(c.surface);
        EXPECT_NEAR(p.x, c.frame.x, 0.01f) << c.surface.x << "," << c.surface.y;
        EXPECT_NEAR(p.y, c.frame.y, 0.01f) << c.surface.x << "," << c.surface.y;
    }
}

} // namespace
