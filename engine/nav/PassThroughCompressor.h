#pragma once

struct dtTileCacheCompressor;

namespace engine::nav {

// The tile cache keeps its layers "compressed"; ours are stored as they are, which costs memory but
// keeps carving cheap. Stateless, so one instance serves every tile cache.
dtTileCacheCompressor& PassThroughCompressor();

}  // namespace engine::nav
