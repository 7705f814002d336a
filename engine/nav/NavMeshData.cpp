/*
 * Turns navigation mesh data into a flat byte string and back, and stores that string as an asset
 * file. The string holds a magic tag, a version, the settings, the origin and tile grid, then each
 * layer with its size in front. Writing and reading must go through the fields in the same order
 * with the same types, as nothing in the bytes names a field. Reading checks the header before the
 * layers, because the layer checks depend on the tile counts, and yields null rather than a
 * partial mesh.
 */
#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::nav {
namespace {

constexpr char kMagic[4] = {'R', 'N', 'A', 'V'};
// Needs a new value whenever the fields or their order change, since Deserialize accepts only an
// exact match.
constexpr uint32_t kVersion = 1;
// Includes the dot, as std::filesystem's extension() does.
constexpr const char* kExtension = ".navmesh";

// Fixed-width fields in the machine's byte order; the files are made and read on the same kind of device.
class Writer {
public:
    // Callers put single fields rather than whole structs, so no padding bytes reach the file.
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const char*>(&value);
        text.append(bytes, sizeof(T));
    }
    void PutBytes(const std::vector<uint8_t>& bytes) {
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string text;
};

// Keeps a view, so the bytes must outlive it. The offset moves only after a successful check and
// never passes the end, so the subtractions below cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (m_bytes.size() - m_offset < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, m_bytes.data() + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return true;
    }
    bool GetBytes(size_t count, std::vector<uint8_t>& out) {
        // Checked before the copy, so a damaged size fails here instead of causing a huge
        // allocation.
        if (m_bytes.size() - m_offset < count) {
            return false;
        }
        const auto* begin = reinterpret_cast<const uint8_t*>(m_bytes.data() + m_offset);
        out.assign(begin, begin + count);
        m_offset += count;
        return true;
    }
    bool AtEnd() const { return m_offset == m_bytes.size(); }

private:
    std::string_view m_bytes;
    size_t m_offset = 0;
};

// A layer must hold exactly its header and a grid of heights, areas and connections, of a tile inside
// the grid; the tile cache trusts both.
bool SaneLayer(const std::vector<uint8_t>& layer, const NavMeshData& data) {
    // Detour pads the header to a multiple of four before the grid, so the same padding is counted
    // here.
    const size_t headerSize = static_cast<size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader)));
    if (layer.size() < headerSize) {
        return false;
    }
    dtTileCacheLayerHeader header;
    std::memcpy(&header, layer.data(), sizeof(header));
    // Each cell takes three bytes, one each for height, area and connections: a 128 by 128 layer
    // has 16384 cells and needs 49152 bytes after the header.
    const size_t grid = static_cast<size_t>(header.width) * header.height;
    return header.magic == DT_TILECACHE_MAGIC && header.version == DT_TILECACHE_VERSION && header.tx >= 0 &&
           header.tx < data.tilesX && header.ty >= 0 && header.ty < data.tilesZ && header.tlayer >= 0 &&
           header.tlayer < 255 && grid > 0 && header.minx <= header.maxx && header.maxx < header.width &&
           header.miny <= header.maxy && header.maxy < header.height && layer.size() == headerSize + grid * 3;
}

}  // namespace

std::string NavMeshData::Serialize() const {
    Writer out;
    out.text.append(kMagic, sizeof(kMagic));
    out.Put(kVersion);
    out.Put(settings.agentRadius);
    out.Put(settings.agentHeight);
    out.Put(settings.agentClimb);
    out.Put(settings.agentSlope);
    out.Put(settings.voxelSize);
    out.Put(settings.voxelHeight);
    out.Put(settings.tileSize);
    out.Put(settings.maxObstacles);
    out.Put(origin.x);
    out.Put(origin.y);
    out.Put(origin.z);
    out.Put(tilesX);
    out.Put(tilesZ);
    out.Put(static_cast<uint32_t>(layers.size()));
    for (const auto& layer : layers) {
        out.Put(static_cast<uint32_t>(layer.size()));
        out.PutBytes(layer);
    }
    // `text` is a member, not a local variable, so without the move it would be copied.
    return std::move(out.text);
}

std::unique_ptr<NavMeshData> NavMeshData::Deserialize(std::string_view bytes) {
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return nullptr;
    }
    Reader in(bytes.substr(sizeof(kMagic)));
    auto data = std::make_unique<NavMeshData>();
    NavMeshBuildSettings& s = data->settings;
    uint32_t version = 0;
    uint32_t layerCount = 0;
    // && stops at the first failed read and keeps the order of the fields, which must mirror
    // Serialize.
    const bool headerRead =
        in.Get(version) && version == kVersion && in.Get(s.agentRadius) && in.Get(s.agentHeight) &&
        in.Get(s.agentClimb) && in.Get(s.agentSlope) && in.Get(s.voxelSize) && in.Get(s.voxelHeight) &&
        in.Get(s.tileSize) && in.Get(s.maxObstacles) && in.Get(data->origin.x) && in.Get(data->origin.y) &&
        in.Get(data->origin.z) && in.Get(data->tilesX) && in.Get(data->tilesZ) && in.Get(layerCount);
    // The settings face the same check as before a build. The tile product is taken in 64 bits,
    // since two large counts, such as 100000 each, would overflow 32.
    if (!headerRead || !s.Validate().empty() || !std::isfinite(data->origin.x) ||
        !std::isfinite(data->origin.y) || !std::isfinite(data->origin.z) || data->tilesX < 0 ||
        data->tilesZ < 0 || static_cast<int64_t>(data->tilesX) * data->tilesZ > kMaxTiles) {
        return nullptr;
    }
    // Nothing is reserved from `layerCount`: a count that is too high just fails at the first
    // layer that cannot be read.
    for (uint32_t i = 0; i < layerCount; ++i) {
        uint32_t size = 0;
        std::vector<uint8_t> layer;
        if (!in.Get(size) || !in.GetBytes(size, layer) || !SaneLayer(layer, *data)) {
            return nullptr;
        }
        data->layers.push_back(std::move(layer));
    }
    // Bytes left after the last layer also mean a damaged file.
    return in.AtEnd() ? std::move(data) : nullptr;
}

std::string NavMeshData::AssetFilePath(std::string_view assetPath) {
    std::string path = Resources::PathOf(assetPath);
    // "town" and "town.v2" both get the extension added, giving "town.navmesh" and
    // "town.v2.navmesh"; a path that already ends in it stays as it is.
    if (std::filesystem::path(path).extension() != kExtension) {
        path += kExtension;
    }
    return path;
}

bool NavMeshData::WriteAsset(std::string_view assetPath) const {
    const std::string path = AssetFilePath(assetPath);
    if (!File::WriteAllText(path, Serialize())) {
        Log::Error("Cannot write the navigation mesh " + path);
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> NavMeshData::ReadAsset(std::string_view assetPath) {
    const std::string path = AssetFilePath(assetPath);
    const auto bytes = File::ReadAllText(path);
    if (!bytes) {
        Log::Error("Cannot read the navigation mesh " + path);
        return nullptr;
    }
    // The layers are copied out of the text, so the result does not depend on `bytes` after the
    // return.
    auto data = Deserialize(*bytes);
    if (!data) {
        Log::Error("The navigation mesh " + path + " is damaged or of another version");
    }
    return data;
}

}  // namespace engine::nav
