#pragma once
// The start-up calls that fill the query registry (one query per kind, in
// the order of the query table) and the director table.

namespace interaction {

void registerInteractionQueries();
void registerDirectors();

}  // namespace interaction
