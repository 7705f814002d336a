#pragma once

#include <string_view>

namespace content {

// "ScanBeam": the scanning ability's pooled beam, standing at the scanned vehicle and turned toward the
// body that scans it. Two looping particle streams fly along its forward axis, a fast bright core and
// slower sparkles around it, each living exactly as long as it takes to reach the body.
void RegisterScanBeamTemplate();

inline constexpr std::string_view kScanBeamTemplate = "ScanBeam";

}  // namespace content
