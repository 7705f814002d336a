#pragma once

namespace content {

// The test ground's ambient sound zones: a distant traffic hum over the vehicle yard, the lake's water
// nested inside it (the hum fades down while the water plays), and idling engines round the car park.
void AddAmbientSoundZones();

}  // namespace content
