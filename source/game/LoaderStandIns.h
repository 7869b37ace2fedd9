#pragma once
// Stand-ins for the definition families that the loader calls but that are
// not built yet: the plant visuals. Each keeps its place in the loader's
// steps and says in one log line that it reads nothing; the issue that builds
// the real thing deletes its stand-in here and calls the real one at the
// same place.

namespace game::standin {

// "/config/plantVisuals.!" into the plant visual table.
void definePlantVisuals();

}  // namespace game::standin
