/*
 * Hands Detour's tile cache a compressor that copies layer bytes unchanged in both directions, so
 * a stored layer is exactly as long as its raw form. Both directions check the destination's
 * capacity before copying.
 */
#include "engine/nav/PassThroughCompressor.h"

#include <recastnavigation/DetourTileCacheBuilder.h>

#include <cstring>

namespace engine::nav {
namespace {

class Compressor final : public dtTileCacheCompressor {
public:
    // A copy never grows, so the input's own size is the worst case: 4096 bytes in need room for
    // 4096.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }

    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        // On failure neither the buffer nor the size is written.
        if (bufferSize > maxCompressedSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }

    // Loading checks that each layer holds exactly its grid's cells (NavMeshData::Deserialize).
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_INVALID_PARAM;
        }
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

}  // namespace

dtTileCacheCompressor& PassThroughCompressor() {
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static Compressor compressor;
    return compressor;
}

}  // namespace engine::nav
