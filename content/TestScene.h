#pragma once
// "test": a look at the world rooms on their own — a ground patch, a tower of three boxes at the origin, and
// capsules that appear at the edge and walk to the tower, seen through the camera rig.
namespace content {

inline constexpr const char* kTestScene = "test";

void BuildTestScene();

} // namespace content
