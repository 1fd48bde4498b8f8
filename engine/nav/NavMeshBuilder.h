#pragma once
// Turns the scene's walkable and obstacle boxes into Detour navigation mesh data (one tile). The boxes go
// into the voxel field as solid columns, so an obstacle is solid all the way through and no walkable
// island appears inside or on top of it.
#include <string>
#include <vector>

#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/Bounds.h"

namespace engine {

struct NavMeshBox {
    Bounds bounds;
    bool walkable = true;
};

class NavMeshBuilder {
public:
    struct Result {
        unsigned char* data = nullptr; ///< allocated with dtAlloc; the caller owns it
        int size = 0;
        int polygons = 0;
        std::string error; ///< why no data was made (empty when nothing walkable was given)
    };

    static Result Build(const std::vector<NavMeshBox>& boxes, const NavMeshSettings& settings);
};

} // namespace engine
