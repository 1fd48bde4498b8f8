/*
 * Voxelizes boxes with Recast and packs the resulting polygons into a single Detour tile. Build
 * checks the settings, sizes a grid around the walkable boxes, fills it with columns, filters and
 * erodes the floor, then derives regions, outlines, polygons and height detail. Each stage reads
 * what the earlier ones produced, so their order is fixed. A failure returns early with an error
 * and null data, while input without walkable ground returns neither data nor error.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Recast reports its own failures through the context; they go to the engine log.
class LogContext : public rcContext {
public:
    LogContext() : rcContext(true) {}

protected:
    // Recast also sends progress and warning messages through here; only errors are passed on.
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) Debug::LogError(std::string("NavMesh: ") + msg);
    }
};

// Recast objects must go back through their own free functions; the overload is picked by pointer
// type, so each early return in Build releases what it holds.
struct FieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using Owned = std::unique_ptr<T, FieldDeleter>;

// Rejects NaN, infinite and inverted boxes, which would spoil the grid limits and the casts to
// int. A flat box, with hi equal to lo on an axis, passes.
bool Finite(const Bounds& b) {
    const glm::vec3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i]) || hi[i] < lo[i]) return false;
    return true;
}

// A field this large would take gigabytes; the caller should use coarser cells.
constexpr long long kMaxColumns = 4096LL * 4096LL;

} // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const std::vector<NavMeshBox>& boxes, const NavMeshSettings& s) {
    Result result;
    // NaN fails every comparison, so the form !(x > 0) rejects it too, where x <= 0 would let it
    // through.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
        !(s.maxClimb >= 0)) {
        result.error = "settings need cell sizes and agent height above 0";
        return result;
    }
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    // Only walkable boxes set the grid's extent, so a distant obstacle costs no columns.
    for (const NavMeshBox& box : boxes) {
        if (!box.walkable || !Finite(box.bounds)) continue;
        if (!any) {
            lo = box.bounds.min();
            hi = box.bounds.max();
            any = true;
        } else {
            lo = glm::min(lo, box.bounds.min());
            hi = glm::max(hi, box.bounds.max());
        }
    }
    if (!any) return result; // nothing walkable: no mesh, no error
    // Room above the highest floor for the clearance test; obstacles are cut off there.
    hi.y += s.agentHeight + 1.0f;

    const float cs = s.cellSize, ch = s.cellHeight;
    int width = 0, height = 0;
    rcCalcGridSize(&lo.x, &hi.x, cs, &width, &height);
    // Widening before the multiplication keeps the product from overflowing int, as 100000 by
    // 100000 columns would.
    if (static_cast<long long>(width) * height > kMaxColumns || width <= 0 || height <= 0) {
        result.error = "walkable area too large for the cell size";
        return result;
    }
    // Recast stores span heights in a few bits, up to RC_SPAN_MAX_HEIGHT (8191) cells: about 819
    // units at a cell height of 0.1, with the headroom added above included.
    if ((hi.y - lo.y) / ch >= RC_SPAN_MAX_HEIGHT) {
        result.error = "walkable boxes span too much height for the cell height";
        return result;
    }

    // Rounding favours clearance: height and radius go up, climb goes down. A radius of 0.5 with
    // cells of 0.2 gives 2.5, so 3 cells (0.6 units) are eroded.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));

    LogContext ctx;
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, &lo.x, &hi.x, cs, ch)) {
        result.error = "out of memory for the voxel field";
        return result;
    }

    // Walkable boxes first, obstacles after: where spans merge, the later span decides the area of the
    // merged top, so an obstacle standing on the floor stays unwalkable.
    for (int pass = 0; pass < 2; ++pass) {
        const bool walkablePass = pass == 0;
        for (const NavMeshBox& box : boxes) {
            if (box.walkable != walkablePass || !Finite(box.bounds)) continue;
            const glm::vec3 bmin = box.bounds.min(), bmax = box.bounds.max();
            // A column belongs to the box when its centre lies inside.
            const int x0 = std::max(0, static_cast<int>(std::ceil((bmin.x - lo.x) / cs - 0.5f)));
            // With lo.x 0 and cells of 0.2, a box from 0.25 to 0.75 gives ceil(0.75) = 1 and
            // floor(3.25) = 3: columns 1 to 3, centred at 0.3, 0.5 and 0.7.
            const int x1 = std::min(width - 1, static_cast<int>(std::floor((bmax.x - lo.x) / cs - 0.5f)));
            const int z0 = std::max(0, static_cast<int>(std::ceil((bmin.z - lo.z) / cs - 0.5f)));
            const int z1 = std::min(height - 1, static_cast<int>(std::floor((bmax.z - lo.z) / cs - 0.5f)));
            // A box that covers no column centre, being too thin or off the grid, adds nothing.
            if (x0 > x1 || z0 > z1) continue;
            const float top = std::min(bmax.y, hi.y);
            if (top < lo.y) continue;
            // The bottom rounds down and the top up. A flat box at lo.y would give 0 for both, and
            // the lower bound smin + 1 then makes it one cell thick.
            const int smin =
                std::clamp(static_cast<int>(std::floor((bmin.y - lo.y) / ch)), 0, RC_SPAN_MAX_HEIGHT);
            const int smax =
                std::clamp(static_cast<int>(std::ceil((top - lo.y) / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
            // The climb passed to rcAddSpan is its merge threshold: where merged tops lie within
            // that many cells, the higher area value wins, so an obstacle rising no more than a
            // step above the floor leaves it walkable.
            const unsigned char area = walkablePass ? RC_WALKABLE_AREA : RC_NULL_AREA;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(smin),
                                   static_cast<unsigned short>(smax), area, walkableClimb)) {
                        result.error = "out of memory while filling the voxel field";
                        return result;
                    }
        }
    }

    // This filter can make a span walkable again when the walkable one below it is within a step,
    // so it must run before the ledge filter or it would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
        result.error = "could not compact the voxel field";
        return result;
    }
    // Later stages read only the compact field, so the voxel memory is released before they
    // allocate theirs.
    solid.reset();
    // Erosion comes first so that the regions already keep the agent's radius from walls. Isolated
    // regions under 64 cells (2.56 square units at cells of 0.2) are dropped, and those under 400
    // are merged into neighbours where possible.
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, 8 * 8, 20 * 20)) {
        result.error = "could not build the walkable regions";
        return result;
    }
    Owned<rcContourSet> contours(rcAllocContourSet());
    // Recast takes this in cells: 12 units at a cell size of 0.2 are 60.
    const int maxEdgeLen = static_cast<int>(12.0f / cs);
    if (!contours || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        result.error = "could not trace the region outlines";
        return result;
    }
    Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *mesh)) {
        result.error = "could not build the polygons";
        return result;
    }
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cs * 6.0f, ch, *detail)) {
        result.error = "could not build the height detail";
        return result;
    }
    if (mesh->npolys == 0) return result; // everything eroded away: no mesh, no error

    // A Detour query filter accepts a polygon only if its flags share a bit with the filter's
    // include mask, so one left at 0 cannot be walked.
    std::vector<unsigned short> flags(static_cast<size_t>(mesh->npolys), 0);
    for (int i = 0; i < mesh->npolys; ++i)
        if (mesh->areas[i] == RC_WALKABLE_AREA) flags[static_cast<size_t>(i)] = 1;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    // Detour copies the arrays into one block, so the mesh, detail and flags may be freed on
    // return. It refuses 0xffff vertices or more, as polygons index them with 16 bits.
    if (!dtCreateNavMeshData(&params, &result.data, &result.size)) {
        result.error = "could not pack the navigation data (too many vertices?)";
        result.data = nullptr;
        result.size = 0;
        return result;
    }
    result.polygons = mesh->npolys;
    return result;
}

} // namespace engine
