#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine::nav {

// A built navigation mesh as plain data: the settings it was built with, its tile grid and the tile
// cache's layers, from which the polygons are made when it is loaded (and remade where obstacles
// carve). Scenes bake it to a file under assets so that they load it instead of building it.
class NavMeshData {
public:
    // Of the tile grid, whether or not the tiles hold anything.
    static constexpr int64_t kMaxTiles = int64_t{1} << 20;

    NavMeshBuildSettings settings;
    // The corner of tile (0, 0) with the least coordinates.
    Vector3 origin;
    int32_t tilesX = 0;
    int32_t tilesZ = 0;
    // Each layer is a tile cache layer header followed by its cells.
    std::vector<std::vector<uint8_t>> layers;

    float tileWorldSize() const { return static_cast<float>(settings.tileSize) * settings.voxelSize; }

    std::string Serialize() const;
    // Null when the bytes are not a complete, consistent navigation mesh.
    static std::unique_ptr<NavMeshData> Deserialize(std::string_view bytes);

    // "Navigation/City" is assets/Navigation/City.navmesh in the data folder.
    static std::string AssetFilePath(std::string_view assetPath);
    bool WriteAsset(std::string_view assetPath) const;
    static std::unique_ptr<NavMeshData> ReadAsset(std::string_view assetPath);
};

}  // namespace engine::nav
