// Loading a height map from any file, then the derived data and the ground
// queries over whatever heights the file holds (infinities and NaN included).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "math/HeightMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.hmp");
    file.write(data, size);
    math::HeightMap map(math::Vector3D(1.0f, 1.0f, 1.0f));
    if (!map.load(file.path())) return 0;

    map.setScale(math::Vector3D(2.0f, 0.5f, 2.0f));
    map.chooseDiagonals();

    const math::Vector3D places[] = {{0.0f, 0.0f, 0.0f}, {0.7f, 3.0f, -0.3f}, {-1.5f, -2.0f, 1.25f}};
    math::Vector3D direction(6.0f, -20.0f, 4.0f);
    direction.normalize();
    math::Triangle scratch[64];
    for (const math::Vector3D& place : places) {
        float height = 0.0f;
        map.project(place, height);
        math::Vector3D hit;
        map.intersectSegment(math::Vector3D(place.x - 3.0f, 10.0f, place.z - 2.0f),
                             math::Vector3D(place.x + 3.0f, -10.0f, place.z + 2.0f),
                             direction, hit);
        unsigned count = 0;
        const math::Sphere sphere(place, 1.5f);
        map.touchesSphere(sphere, 0.1f, scratch, 64, count);
        map.constrainSphere(sphere, scratch, 64, count);
    }
    return 0;
}
