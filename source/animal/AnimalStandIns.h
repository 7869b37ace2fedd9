#pragma once
// Stand-ins for what the animals ask of subsystems that are not built yet.
// Each is the least the callers need; the work that builds the real thing
// deletes its stand-in here and calls the real operation at the same place.

namespace island {
class Island;
}
namespace item {
class AttachLine;
}

namespace animal {

// Whether the island's current director lets a launched animal catch the
// line: the directors set no limits yet, so every line may be caught.
bool directorAllowsLineCatch(island::Island& island, item::AttachLine& line);

}  // namespace animal
