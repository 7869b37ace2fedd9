// The physics step at the size of a busy scene: a sheet of 1,000 atoms tied by
// 2,000 sticks, falling under gravity onto hilly ground and stepped against
// it. One iteration is one frame: the structure's update, then the ground's
// collision pass. The rate is reported as steps (frames) per second.

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "math/Atom3D.h"
#include "math/HeightMap.h"
#include "math/Structure3D.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Constraint3DStick.h"
#include "physics/HeightMapGeometry.h"

namespace {

constexpr unsigned COLUMNS = 40;
constexpr unsigned ROWS = 25;  // 1,000 atoms
constexpr float SPACING = 0.5f;
constexpr float STEP = 0.033f;

// 64 x 64 samples one unit apart, gently rolling hills.
std::unique_ptr<math::HeightMap> makeGround() {
    auto map = std::make_unique<math::HeightMap>(Size2D(64, 64), math::Vector3D(1, 1, 1));
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) map->setHeight(i, j, 1.5f * std::sin(i * 0.3f) * std::cos(j * 0.25f));
    map->setScale(math::Vector3D(1, 1, 1));
    return map;
}

// The sheet above the ground: horizontal and vertical sticks (1,935) and 65
// diagonal ones make 2,000 constraints.
void makeSheet(physics::Structure3D& sheet) {
    sheet.setNumAtoms(COLUMNS * ROWS);
    sheet.responseMask = physics::WorldGeometry::CATEGORY_TERRAIN;
    sheet.addAcceleration(new physics::Acceleration3DVector(math::Vector3D(0, -10, 0)));
    auto index = [](unsigned column, unsigned row) { return row * COLUMNS + column; };
    for (unsigned row = 0; row < ROWS; ++row) {
        for (unsigned column = 0; column < COLUMNS; ++column) {
            physics::Atom3D& atom = *sheet.atom(index(column, row));
            atom.radius = 0.2f;
            atom.damping = 0.8f;
            atom.placeAt(math::Vector3D((column - COLUMNS / 2.0f) * SPACING, 4.0f, (row - ROWS / 2.0f) * SPACING));
        }
    }
    unsigned sticks = 0;
    for (unsigned row = 0; row < ROWS; ++row)
        for (unsigned column = 0; column + 1 < COLUMNS; ++column, ++sticks)
            sheet.addConstraint(new physics::Constraint3DStick(index(column, row), index(column + 1, row), SPACING));
    for (unsigned row = 0; row + 1 < ROWS; ++row)
        for (unsigned column = 0; column < COLUMNS; ++column, ++sticks)
            sheet.addConstraint(new physics::Constraint3DStick(index(column, row), index(column, row + 1), SPACING));
    const float diagonal = SPACING * std::sqrt(2.0f);
    for (unsigned k = 0; sticks < 2000; ++k, ++sticks) {
        const unsigned column = (k * 7) % (COLUMNS - 1);
        const unsigned row = (k * 3) % (ROWS - 1);
        sheet.addConstraint(new physics::Constraint3DStick(index(column, row), index(column + 1, row + 1), diagonal));
    }
}

// range(0): 1 for the height-only ground, 0 for the push out of the triangles.
void BM_SheetOnHeightField(benchmark::State& state) {
    const std::unique_ptr<math::HeightMap> ground = makeGround();
    physics::HeightMapGeometry field(*ground);
    field.heightOnly = state.range(0) != 0;
    physics::Structure3D sheet;
    makeSheet(sheet);
    for (auto _ : state) {
        sheet.update(STEP, STEP);
        field.collideStructure(sheet);
    }
    benchmark::DoNotOptimize(sheet.atom(0)->position);
    state.SetItemsProcessed(state.iterations());
    state.counters["atoms"] = static_cast<double>(sheet.numAtoms());
}
BENCHMARK(BM_SheetOnHeightField)->Arg(1)->Arg(0)->ArgName("heightOnly")->Unit(benchmark::kMicrosecond);

}  // namespace
