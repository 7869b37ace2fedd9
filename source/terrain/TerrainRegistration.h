#pragma once
// The start-up registration of the terrain: the object factory makes a
// terrain::Grid for the class "terrain".

namespace terrain {

void registerObjectClasses();

}  // namespace terrain
