#pragma once
// What the navigation mesh is built for (the agent it fits) and how finely; one set per world.
namespace engine {

struct NavMeshSettings {
    float agentRadius = 0.5f;       ///< walls and obstacles are kept this far from the mesh edge
    float agentHeight = 2.0f;       ///< the clearance an agent needs under an overhang
    float maxClimb = 0.4f;          ///< the highest step an agent walks up
    float cellSize = 0.2f;          ///< horizontal voxel size
    float cellHeight = 0.1f;        ///< vertical voxel size
    int maxAgents = 1024;           ///< crowd capacity at start; it grows when more agents join
    float sampleDistance = 4.0f;    ///< how far from a destination or path end the mesh may lie
    float placementDistance = 2.0f; ///< how far from the mesh an agent may stand to join it
};

} // namespace engine
