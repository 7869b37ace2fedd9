#pragma once
// The obstacle factory as the asset database's manager of the list
// "obstacles": the database's accessor (KorveldDatabase::obstacleFactory) is
// defined here, with the factory's library, and registerObstacleAssets tells
// the database's loader about it. The program calls it once at start-up.

void registerObstacleAssets();
