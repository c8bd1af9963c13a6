/*
 * Turns triangles into a single-tile Detour mesh. build() checks the input, then looks for a tile
 * already packed from equal input; on a miss it runs the Recast stages, each working on what the
 * ones before it produced: voxel grid, compact grid, regions, outlines, polygons and height
 * detail. The packed result is kept as plain bytes. Both routes end in fromTile(), which copies
 * those bytes into memory that a new dtNavMesh takes over. The tile cache is shared by the whole
 * process behind a mutex.
 */
#include "platform/navigation/NavMeshData.h"

#include "DetourAlloc.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <limits>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Polygon flag every walkable polygon carries; Detour's default query filter needs a non-zero flag.
constexpr unsigned short kWalkableFlag = 1;
// One mesh's voxel grid is held in memory at once; past this many columns a phone runs short, and
// an arena this large wants a coarser cell size anyway.
constexpr long long kMaxGridColumns = 2048LL * 2048LL;
// Detour addresses a single tile's vertices with 16 bits.
constexpr int kMaxMeshVertices = 0xfffe;

// build() passes the address of the first vertex's x as the start of one float array, so padding
// inside Vec3 would misplace the vertices after the first.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "Recast reads the vertices as packed floats");

// The free function is a template argument, so the deleter holds no state. An early return in
// build() thereby releases whichever stages exist at that point.
template <typename T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* object) const { Free(object); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfieldPtr =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSetPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool finitePositive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Zero passes on purpose: a zero radius, for example, makes build() skip the erosion step.
bool finiteNonNegative(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

// The reason the input cannot be built, or an empty string when it can.
std::string checkInput(const NavInputGeometry& geometry, const NavMeshBuildSettings& settings) {
    // Tested first because the size checks below divide by both values.
    if (!finitePositive(settings.cellSize) || !finitePositive(settings.cellHeight)) {
        return "cell size and cell height must be positive";
    }
    if (!finitePositive(settings.agentHeight) || !finiteNonNegative(settings.agentRadius) ||
        !finiteNonNegative(settings.agentMaxClimb)) {
        return "agent height must be positive, radius and climb not negative";
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(settings.agentMaxSlope >= 0.0f && settings.agentMaxSlope < 90.0f)) {
        return "agent slope must lie in [0, 90) degrees";
    }
    if (!finiteNonNegative(settings.minRegionArea) || !finiteNonNegative(settings.mergeRegionArea) ||
        !finiteNonNegative(settings.edgeMaxLength) || !finiteNonNegative(settings.edgeMaxError) ||
        !finiteNonNegative(settings.detailSampleDistance) ||
        !finiteNonNegative(settings.detailSampleMaxError)) {
        return "region, edge and detail settings must not be negative";
    }
    // The ratios are compared as floats, before build() casts them to int, so an extreme ratio is
    // refused here and does not overflow the cast. The defaults give 3 cells of radius, 18 of
    // height and 3 of climb.
    if (std::ceil(settings.agentRadius / settings.cellSize) >= 255.0f ||
        std::ceil(settings.agentHeight / settings.cellHeight) >= 255.0f ||
        std::floor(settings.agentMaxClimb / settings.cellHeight) >= 255.0f) {
        return "agent size is too large for the cell size (255 cells at most)";
    }
    if (geometry.indices.empty() || geometry.indices.size() % 3 != 0) {
        return fmt::format("{} indices do not make whole triangles", geometry.indices.size());
    }
    // At least three indices have to pass this loop, so passing it also proves that there is a
    // vertex; build() depends on that when it calls front().
    const auto vertexCount = static_cast<long long>(geometry.vertices.size());
    for (int index : geometry.indices) {
        if (index < 0 || index >= vertexCount) {
            return fmt::format("index {} is outside the {} vertices", index, vertexCount);
        }
    }
    // Vertices no triangle uses are checked as well, because the bounds in build() are taken over
    // all of them.
    for (const Vec3& vertex : geometry.vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            return "a vertex is not a finite number";
        }
    }
    return {};
}

// A built mesh's single tile as Detour packs it, with what NavMeshData reports of it.
struct PackedTile {
    // Stays with the cache entry; fromTile() copies from it, so one tile can serve several meshes.
    std::vector<unsigned char> bytes;
    int polygonCount = 0;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

// Every match rebuilds its arena from the same geometry: the last few meshes' tiles are kept, and
// building one of them again copies its tile instead of voxelising the triangles anew.
class TileCache {
public:
    // Returns shared ownership, so the tile outlives the lock even if another thread pushes its
    // entry out while the caller is still copying.
    std::shared_ptr<const PackedTile> find(const NavInputGeometry& geometry,
                                           const NavMeshBuildSettings& settings) {
        const std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_entries) {
            // Exact equality of the whole input, with no tolerance: one vertex moved slightly is a
            // miss and leads to a full build.
            if (entry.settings == settings && entry.geometry.indices == geometry.indices &&
                entry.geometry.vertices == geometry.vertices) {
                return entry.tile;
            }
        }
        return nullptr;
    }

    // Entries leave in the order they came and a hit does not renew one: after keeping A, B, C, D
    // and then E, A is gone however often it was found. build() calls this only after find()
    // missed, so no equal entry is looked for here.
    void keep(const NavInputGeometry& geometry, const NavMeshBuildSettings& settings,
              std::shared_ptr<const PackedTile> tile) {
        const std::lock_guard lock(m_mutex);
        if (m_entries.size() == kKept) {
            m_entries.pop_front();
        }
        m_entries.push_back({geometry, settings, std::move(tile)});
    }

private:
    // The four maps.
    static constexpr std::size_t kKept = 4;
    // Holds a full copy of the input as its key, so the caller may change or drop its geometry
    // afterwards.
    struct Entry {
        NavInputGeometry geometry;
        NavMeshBuildSettings settings;
        std::shared_ptr<const PackedTile> tile;
    };
    std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

// No mesh: `reason` goes to `error` when the caller asked for it.
std::unique_ptr<NavMeshData> failure(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return nullptr;
}

// A function-local static is created on first use, and the language makes that creation
// thread-safe.
TileCache& tileCache() {
    static TileCache cache;
    return cache;
}

} // namespace

// The mesh was initialised with DT_TILE_FREE_DATA, so this releases the tile bytes along with it.
NavMeshData::~NavMeshData() {
    dtFreeNavMesh(m_navMesh);
}

std::unique_ptr<NavMeshData> NavMeshData::build(const NavInputGeometry& geometry,
                                                const NavMeshBuildSettings& settings, std::string* error) {
    if (std::string problem = checkInput(geometry, settings); !problem.empty()) {
        return failure(error, problem);
    }
    if (const std::shared_ptr<const PackedTile> tile = tileCache().find(geometry, settings)) {
        return fromTile(tile->bytes, tile->polygonCount, tile->boundsMin, tile->boundsMax, settings, error);
    }

    const float* vertices = &geometry.vertices.front().x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int* triangles = geometry.indices.data();
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding does not grant an agent less
    // room or a higher step than asked. A radius of 0.4 m at 0.15 m cells becomes 3 cells, or 0.45
    // m.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Lengths and errors are converted to cells, areas to cell counts. With the defaults, 12 m
    // becomes 80 cells, and 1 square metre becomes 1 / 0.0225, cut to 44 cells.
    config.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / config.cs);
    config.maxSimplificationError = settings.edgeMaxError / config.cs;
    config.minRegionArea = static_cast<int>(settings.minRegionArea / (config.cs * config.cs));
    config.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (config.cs * config.cs));
    // Detour refuses polygons with more corners than this, so Recast must not merge them any
    // larger.
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Recast samples detail heights no finer than 0.9 m; below that the polygons alone are used.
    config.detailSampleDist = settings.detailSampleDistance < 0.9f ? 0.0f : settings.detailSampleDistance;
    config.detailSampleMaxError = settings.detailSampleMaxError;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);

    // Worked out in floating point before rcCalcGridSize converts to int and before the grid is
    // allocated. At 0.15 m cells, 300 x 300 m is 2000 x 2000 columns and passes; 400 x 400 m is
    // over seven million and is refused.
    const double columns = std::ceil((config.bmax[0] - config.bmin[0]) / config.cs) *
                           std::ceil((config.bmax[2] - config.bmin[2]) / config.cs);
    if (columns > static_cast<double>(kMaxGridColumns)) {
        return failure(
            error, fmt::format("the geometry spans {:.0f} x {:.0f} m, too large for one mesh at a cell size "
                               "of {} m",
                               config.bmax[0] - config.bmin[0], config.bmax[2] - config.bmin[2], config.cs));
    }
    // Recast clamps span heights at this limit, which would squash everything above it onto one
    // level.
    if ((config.bmax[1] - config.bmin[1]) / config.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        return failure(error, fmt::format("the geometry is {:.0f} m tall, too tall for a cell height of {} m",
                                          config.bmax[1] - config.bmin[1], config.ch));
    }
    // The size is rounded to the nearest cell, so an extent under half a cell gives 0: 0.05 m at
    // 0.15 m cells is a third of a cell.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    if (config.width < 1 || config.height < 1) {
        // Recast cannot voxelise into an empty grid; geometry this thin has nothing to walk on.
        return failure(error, "the geometry has no walkable surface");
    }

    // Timers and the log are only wanted by Recast's own tools.
    rcContext context(false);

    HeightfieldPtr heightfield(rcAllocHeightfield());
    if (!heightfield || !rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin,
                                             config.bmax, config.cs, config.ch)) {
        return failure(error, "out of memory for the voxel grid");
    }
    // Triangles start as not walkable, and the next call marks those whose normal points up within
    // the slope limit, so winding matters. Steep ones keep RC_NULL_AREA but are still rasterised,
    // which is how walls block the surface.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, triangles,
                            triangleCount, areas.data());
    // The climb serves as the merge threshold here: when overlapping spans have tops within that
    // many cells, the walkable mark wins.
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles, areas.data(), triangleCount,
                              *heightfield, config.walkableClimb)) {
        return failure(error, "could not voxelise the triangles");
    }
    // Order matters. This filter adds walkable spans, such as kerbs within the climb, while the
    // next two remove ledges and places with too little headroom. Run last, it could mark a
    // removed ledge walkable again.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *heightfield);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *heightfield);

    CompactHeightfieldPtr compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                               *heightfield, *compact)) {
        return failure(error, "out of memory for the walkable voxels");
    }
    // The compact grid holds all that the later stages read, so the larger grid is released before
    // they allocate.
    heightfield.reset();
    // Has to come before the regions are made, since they are grown from the cells that are still
    // walkable after this.
    if (config.walkableRadius > 0 && !rcErodeWalkableArea(&context, config.walkableRadius, *compact)) {
        return failure(error, "could not keep the agent radius from the edges");
    }
    // The regions are grown by following the distance field, so it must exist first. The border
    // size is 0 because a single tile has no neighbours to overlap with.
    if (!rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return failure(error, "could not split the walkable surface into regions");
    }
    ContourSetPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return failure(error, "could not trace the region outlines");
    }
    PolyMeshPtr polyMesh(rcAllocPolyMesh());
    if (!polyMesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh)) {
        return failure(error, "could not make polygons from the outlines");
    }
    // Recast counts an empty result as success. It happens when the slope limit, the filters or
    // the erosion leave nothing: a strip 0.6 m wide vanishes when 0.45 m is taken from each side.
    if (polyMesh->npolys == 0) {
        return failure(error, "the geometry has no walkable surface");
    }
    if (polyMesh->nverts > kMaxMeshVertices) {
        return failure(error, fmt::format("{} mesh vertices are more than one mesh holds", polyMesh->nverts));
    }
    // Heights are sampled from the compact grid, which therefore has to live until this call.
    PolyMeshDetailPtr detailMesh(rcAllocPolyMeshDetail());
    if (!detailMesh || !rcBuildPolyMeshDetail(&context, *polyMesh, *compact, config.detailSampleDist,
                                              config.detailSampleMaxError, *detailMesh)) {
        return failure(error, "could not build the height detail");
    }
    // rcBuildPolyMesh leaves the flags at zero, and the default query filter would then skip each
    // polygon, so they are set before packing.
    for (int i = 0; i < polyMesh->npolys; ++i) {
        polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    // The struct only points into polyMesh and detailMesh, so both must stay alive until
    // dtCreateNavMeshData has copied them. Fields not set below stay zero, which means no off-mesh
    // links and a tile at grid position 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyMesh->areas;
    params.polyFlags = polyMesh->flags;
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detailMesh->meshes;
    params.detailVerts = detailMesh->verts;
    params.detailVertsCount = detailMesh->nverts;
    params.detailTris = detailMesh->tris;
    params.detailTriCount = detailMesh->ntris;
    // These three are in metres, unlike the cell counts in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // Without the tree, a nearest-polygon lookup would test each polygon of the tile in turn.
    params.buildBvTree = true;

    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        return failure(error, "could not pack the polygons for Detour");
    }
    auto packed = std::make_shared<PackedTile>();
    PackedTile& tile = *packed;
    // Copied out so that the bytes can be kept in the cache; the buffer came from Detour's
    // allocator and goes back through dtFree.
    tile.bytes.assign(tileData, tileData + tileSize);
    dtFree(tileData);
    tile.polygonCount = polyMesh->npolys;
    // The polygon mesh's own bounds are the voxel grid's; the walkable extent comes from its vertices.
    const Vec3 origin(polyMesh->bmin[0], polyMesh->bmin[1], polyMesh->bmin[2]);
    // Mesh vertices are whole cell counts from the origin, with a different size for the vertical
    // axis. At the default sizes, (10, 5, 20) lies 1.5, 0.5 and 3.0 m from it.
    const Vec3 cell(polyMesh->cs, polyMesh->ch, polyMesh->cs);
    // The box starts inside out so that the first vertex sets both corners; the polygon check
    // above guarantees there is one.
    tile.boundsMin = Vec3(std::numeric_limits<float>::max());
    tile.boundsMax = Vec3(std::numeric_limits<float>::lowest());
    for (int i = 0; i < polyMesh->nverts; ++i) {
        const unsigned short* v = &polyMesh->verts[i * 3];
        const Vec3 vertex = origin + Vec3(v[0], v[1], v[2]) * cell;
        tile.boundsMin = glm::min(tile.boundsMin, vertex);
        tile.boundsMax = glm::max(tile.boundsMax, vertex);
    }
    std::unique_ptr<NavMeshData> data =
        fromTile(tile.bytes, tile.polygonCount, tile.boundsMin, tile.boundsMax, settings, error);
    // Stored only after Detour accepted the tile, so a refused one is not found again by a later
    // build.
    if (data) {
        tileCache().keep(geometry, settings, std::move(packed));
    }
    return data;
}

std::unique_ptr<NavMeshData> NavMeshData::fromTile(const std::vector<unsigned char>& tile, int polygonCount,
                                                   const Vec3& boundsMin, const Vec3& boundsMax,
                                                   const NavMeshBuildSettings& settings, std::string* error) {
    const int tileSize = static_cast<int>(tile.size());
    // Must come from dtAlloc, because the mesh will release it with dtFree.
    auto* tileData = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    dtNavMesh* navMesh = dtAllocNavMesh();
    // Either allocation may have failed alone; both free functions accept null, so one branch
    // covers each case.
    if (tileData == nullptr || navMesh == nullptr) {
        dtFree(tileData);
        dtFreeNavMesh(navMesh);
        return failure(error, "out of memory for the navigation mesh");
    }
    std::copy(tile.begin(), tile.end(), tileData);
    // With DT_TILE_FREE_DATA the mesh owns the tile data once it accepted it, not when it refused it.
    if (dtStatusFailed(navMesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        dtFreeNavMesh(navMesh);
        return failure(error, "Detour rejected the polygon data");
    }

    // The constructor is private, which rules out std::make_unique. From the next line on, the
    // destructor is responsible for the Detour mesh.
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->m_navMesh = navMesh;
    data->m_polygonCount = polygonCount;
    data->m_boundsMin = boundsMin;
    data->m_boundsMax = boundsMax;
    data->m_settings = settings;
    return data;
}

} // namespace engine
