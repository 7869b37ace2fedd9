/*
 * Loads a land mass's ground from its dictionary and a height picture, then answers height, ray
 * and collision queries against it. read builds a math::HeightMap from the picture's green
 * channel. heightAt, intersect and pushOut each carry their input into the height map's local
 * frame through m_transform and bring the result back out. All three give nothing while there is
 * no height map, which is owned here and replaced on every read.
 */
#include "island/LandMass.h"

#include "island/IslandDefinition.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "math/HeightMap.h"
#include "math/Structure3D.h"
#include "physics/HeightMapGeometry.h"
#include "surface/Surface.h"

namespace island {

LandMass::~LandMass() { delete m_heightMap; }

void LandMass::read(const bang::Dictionary& dictionary) {
    static const Symbol scaleKey(u"scale");
    static const Symbol heightSurfaceKey(u"heightSurface");
    static const Symbol diagonalsKey(u"diagonals");
    static const Symbol transformKey(u"transform");
    // Reported before any key is read, so a read that stops at an unloadable picture still counts
    // as a ground change.
    IslandDefinition::noteGroundChange();
    static const char16_t* const reader = u"island::LandMass::read";

    bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, m_scale, reader);
    bang::lookup(dictionary, heightSurfaceKey, bang::TYPE_STRING, m_heightSurfaceFilename, reader);
    bang::lookup(dictionary, diagonalsKey, bang::TYPE_STRING, m_diagonals, reader);
    bang::Dictionary transform;
    if (bang::lookup(dictionary, transformKey, bang::TYPE_DICT, transform, reader)) m_transform.read(transform);

    // Dropped before loading, so a failed load leaves no height map rather than the previous one.
    delete m_heightMap;
    m_heightMap = nullptr;

    const KorveldDatabase* database = db();
    // Without a database the path is "/" followed by the file name.
    const String path = (database ? database->path() : String()) + u"/" + m_heightSurfaceFilename;
    surface::Surface picture;
    if (!picture.loadFromFile(path)) {
        error::warning(u"source/island/LandMass.cpp", __LINE__, "island::LandMass::read",
                       u"The height picture '" + path + u"' cannot be loaded; this land mass has no ground.", false);
        return;
    }

    const int width = static_cast<int>(picture.width());
    const int height = static_cast<int>(picture.height());
    m_heightMap = new math::HeightMap(Size2D(picture.width(), picture.height()), m_scale);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
            picture.pixelRGBA(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), red, green, blue, alpha);
            // Green 0 to 255 becomes a height of 0 to 1; for example, green 128 gives about 0.502.
            m_heightMap->setHeight(i, j, green / 255.0f);
        }
    }
    // Both steps run only once every grid point has its height.
    m_heightMap->computeVertices();
    m_heightMap->chooseDiagonals();
}

bool LandMass::heightAt(const math::Vector3D& point, float& height) const {
    if (!m_heightMap) return false;
    math::Vector3D local = m_transform.toLocal(point);
    // project writes the surface height into local.y and keeps local x and z, so carrying that
    // point back to the world gives the world height.
    if (!m_heightMap->project(local, local.y)) return false;
    height = m_transform.toWorld(local).y;
    return true;
}

bool LandMass::intersect(const math::Vector3D& start, const math::Vector3D& end, const math::Vector3D& direction,
                         math::Vector3D& hit) const {
    if (!m_heightMap) return false;
    math::Vector3D localHit;
    // The points go through toLocal but the direction only through rotateBack, because a direction
    // has no position to shift.
    if (!m_heightMap->intersectSegment(m_transform.toLocal(start), m_transform.toLocal(end),
                                       m_transform.rotateBack(direction), localHit))
        return false;
    hit = m_transform.toWorld(localHit);
    return true;
}

void LandMass::pushOut(physics::Structure3D& structure) const {
    if (!m_heightMap) return;
    physics::HeightMapGeometry ground(*m_heightMap);
    ground.heightOnly = false;
    // The geometry is given this land mass's transform, so it collides with the ground where
    // heightAt and intersect find it.
    ground.transform = m_transform;
    ground.collideStructure(structure);
}

}  // namespace island
