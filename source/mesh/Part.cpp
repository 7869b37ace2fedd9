/*
 * Deleting a part deletes every index list it was given.
 */
#include "mesh/Part.h"

#include "mesh/IndexList.h"

namespace mesh {

Part::~Part() { m_indexLists.deleteAllValues(); }

}  // namespace mesh
