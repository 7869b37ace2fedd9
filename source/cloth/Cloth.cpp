/*
 * Simulates and draws a hanging sheet of cloth as a grid of physics atoms. build turns the row and
 * column counts, scale and position into atoms at rest, pulling sticks, pins along row 0, flat
 * normals and texture coordinates. read loads settings from a dictionary and always ends in build,
 * while write stores them back. Each update first spawns and ages wind gusts, adding their forces
 * to the structure's pending acceleration. It then steps the physics and recomputes the normals
 * that render and the canvas's cloth drawing read. Gravity lives in the structure's accelerations,
 * which build leaves in place.
 */
#include "cloth/Cloth.h"

#include <cmath>

#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/ProgramEntry.h"
#include "math/Atom3D.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "math/Size.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DStick.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/Light.h"

namespace cloth {

namespace {

// The name under which lookups and log lines of reading are reported.
const char16_t* const CLOTH_READER = u"cloth::Cloth::read";

struct ClothKeys {
    Symbol scale{u"scale"};
    Symbol resolution{u"resolution"};
    Symbol color{u"color"};
    Symbol position{u"position"};
    Symbol texture{u"texture"};
    Symbol environmentMap{u"environmentMap"};
    Symbol gravity{u"gravity"};
    Symbol windForceX{u"windForceX"};
    Symbol windForceY{u"windForceY"};
    Symbol windForceZ{u"windForceZ"};
    Symbol windLifespan{u"windLifespan"};
    Symbol windDelay{u"windDelay"};
};

// Built once, on first use, so the key symbols are made a single time and shared by read and
// write.
const ClothKeys& clothKeys() {
    static const ClothKeys keys;
    return keys;
}

// A count read as a number: truncated toward zero, negative values and NaN
// give 0, and values beyond 32 bits stop there.
std::uint32_t countOf(float value) {
    // Written as "not above 0" so that NaN lands here too: 3.7 gives 3, while -2 and NaN give 0.
    if (!(value > 0.0f)) return 0;
    // Keeps the cast below within the uint32_t range; a larger float would make it undefined.
    if (value >= 4294967295.0f) return 4294967295u;
    return static_cast<std::uint32_t>(value);
}

// The texture of the name from the current asset database's texture manager;
// null, with one log line, without an asset database.
Texture* clothTexture(Symbol name) {
    KorveldDatabase* assets = db();
    if (assets) return assets->textureManager()->texture(name);
    // The name's text may be null; the log then shows an empty name.
    logReportf(u"%s: no asset database holds the texture '%s'", CLOTH_READER, name.text() ? name.text() : u"");
    return nullptr;
}

float previousFrameStep() {
    // Without a framework instance, CAPPED_STEP is used as the previous step.
    return Framework::exists() ? Framework::instance()->frameStep() : framework::CAPPED_STEP;
}

}  // namespace

math::Vector3D Cloth::Gust::currentForce() const {
    // With a zero, negative or NaN lifespan the division below is skipped and the force stays
    // whole.
    if (!(lifespan > 0.0f)) return force;
    math::Vector3D now = force;
    // Computed in double. With lifespan 2, age 0 gives the full force, age 1 gives cos(pi/2) = 0,
    // and age 2 gives the force reversed.
    now *= static_cast<float>(std::cos(math::PI * static_cast<double>(age) / static_cast<double>(lifespan)));
    return now;
}

Cloth::Cloth() = default;

Cloth::Cloth(std::uint32_t rows, std::uint32_t columns, const math::Vector3D& scale)
    : m_rows(rows), m_columns(columns), m_scale(scale) {
    build();
}

Cloth::~Cloth() = default;

// ---- building ------------------------------------------------------------------------------------

void Cloth::build() {
    // Old constraints and the pin list go first, so a rebuild never keeps sticks or pins of a
    // previous size; accelerations such as gravity stay.
    m_structure.deleteConstraints();
    m_pins.clear();
    // Multiplied in 64 bits so that a huge product cannot wrap below MAX_ATOMS: 65536 x 65536
    // would be 0 in 32 bits.
    const std::uint64_t atoms = std::uint64_t(m_rows) * m_columns;
    // For example, 64 x 64 = 4096 is accepted, while 65 x 64 = 4160 and 1 x 5 are refused.
    if (m_rows < 2 || m_columns < 2 || atoms > MAX_ATOMS) {
        // A 0 x 0 request, the default, is emptied silently; only other refused sizes are logged.
        if (m_rows != 0 || m_columns != 0)
            logReportf(u"cloth::Cloth: a cloth of %u x %u atoms is refused (at least 2 x 2, at most %u atoms); the "
                       u"cloth is left empty",
                       m_rows, m_columns, MAX_ATOMS);
        m_rows = 0;
        m_columns = 0;
        m_structure.setNumAtoms(0);
        m_normals.clear();
        m_texCoords.clear();
        return;
    }

    // The cast is exact, since atoms is at most 4096 here.
    m_structure.setNumAtoms(static_cast<unsigned>(atoms));
    // The atoms start at rest, the cloth spread flat from the pinned row.
    for (std::uint32_t r = 0; r < m_rows; ++r)
        for (std::uint32_t c = 0; c < m_columns; ++c)
            m_structure.atom(at(r, c))
                ->placeAt(math::Vector3D(m_position.x + static_cast<float>(r) * m_scale.x,
                                         m_position.y - static_cast<float>(c) * m_scale.y, m_position.z));

    // Each atom links to its next row (length scale.x) and its next column (length scale.y), so
    // the last row and the last column add only one kind; a 3 x 3 grid gets 12 sticks.
    for (std::uint32_t r = 0; r < m_rows; ++r)
        for (std::uint32_t c = 0; c < m_columns; ++c) {
            if (r + 1 < m_rows)
                m_structure.addConstraint(
                    new physics::Constraint3DStick(at(r, c), at(r + 1, c), m_scale.x, physics::DistanceMode::atMost));
            if (c + 1 < m_columns)
                m_structure.addConstraint(
                    new physics::Constraint3DStick(at(r, c), at(r, c + 1), m_scale.y, physics::DistanceMode::atMost));
        }
    // Pin k holds exactly where atom (0, k) was placed above, so row 0 starts in place.
    for (std::uint32_t k = 0; k < m_columns; ++k) {
        auto* pin = new physics::Constraint3DPin(
            at(0, k), math::Vector3D(m_position.x, m_position.y - static_cast<float>(k) * m_scale.y, m_position.z));
        m_pins.push_back(pin);
        m_structure.addConstraint(pin);
    }

    // Until the first update, every normal points along +y.
    m_normals.assign(atoms, math::Vector3D(0.0f, 1.0f, 0.0f));
    m_texCoords.resize(atoms);
    // Rows and columns are at least 2 here, so the divisors are never 0; with 3 rows, r gives 0,
    // 0.5 and 1.
    for (std::uint32_t r = 0; r < m_rows; ++r)
        for (std::uint32_t c = 0; c < m_columns; ++c)
            m_texCoords[at(r, c)] = math::Vector2D(static_cast<float>(r) / static_cast<float>(m_rows - 1),
                                                   static_cast<float>(c) / static_cast<float>(m_columns - 1));
}

void Cloth::setGravity(const math::Vector3D& gravity) {
    m_gravity = gravity;
    // Removing the old accelerations first means repeated calls replace gravity instead of adding
    // to it.
    m_structure.deleteAccelerations();
    m_structure.addAcceleration(new physics::Acceleration3DVector(gravity));
}

void Cloth::setDamping(float damping) {
    // Changes only the atoms that exist now.
    for (unsigned i = 0; i < m_structure.numAtoms(); ++i) m_structure.atom(i)->damping = damping;
}

// ---- the frame -----------------------------------------------------------------------------------

void Cloth::updateGusts(float step) {
    m_gustTimer -= step;
    // A timer that is not above 0 (NaN included) has run out.
    if (!(m_gustTimer > 0.0f) && m_gusts.size() < MAX_GUSTS) {
        Gust gust;
        gust.force.z = m_windForceZ.random();
        gust.force.y = m_windForceY.random();
        gust.force.x = m_windForceX.random();
        gust.lifespan = m_windLifespan.random();
        m_gusts.push_back(gust);
        // A drawn delay of 0 or less leaves the timer run out, so the next call adds another gust.
        m_gustTimer = m_windDelay.random();
    }
    // i advances only when the gust at i is kept.
    for (std::size_t i = 0; i < m_gusts.size();) {
        Gust& gust = m_gusts[i];
        gust.age += step;
        // Past its life, or with a life that is no number.
        if (!(gust.age <= gust.lifespan)) {
            // The last gust is moved into slot i and examined in this same pass, so gust order is
            // not kept.
            gust = m_gusts.back();
            m_gusts.pop_back();
            continue;
        }
        // Each living gust adds its current force, so overlapping gusts sum.
        m_structure.pendingAcceleration += gust.currentForce();
        ++i;
    }
}

void Cloth::update(float step) {
    updateGusts(step);
    // Gusts come first so their forces are pending for this step; normals come last so they follow
    // the new positions.
    m_structure.update(previousFrameStep(), step);
    updateNormals();
}

void Cloth::updateNormals() {
    // Guards the empty cloth, where the neighbour reads below would fall outside the grid.
    if (m_rows < 2 || m_columns < 2) return;
    for (std::uint32_t r = 0; r < m_rows; ++r)
        for (std::uint32_t c = 0; c < m_columns; ++c) {
            const math::Vector3D here = atomPosition(r, c);
            const math::Vector3D alongRow =
                r + 1 < m_rows ? atomPosition(r + 1, c) - here : here - atomPosition(r - 1, c);
            const math::Vector3D alongColumn =
                c + 1 < m_columns ? atomPosition(r, c + 1) - here : here - atomPosition(r, c - 1);
            // The operand order of the cross product sets which side of the sheet the normal
            // faces.
            math::Vector3D normal = alongColumn.cross(alongRow);
            normal.normalize();
            m_normals[at(r, c)] = normal;
        }
}

void Cloth::render(video::Canvas& canvas) {
    video::Light light;
    light.m_direction = m_lightDirection;
    light.m_ambient = Color(0.6f, 0.6f, 0.6f, 1.0f);
    light.m_diffuse = Color(1.0f, 1.0f, 1.0f, 1.0f);
    light.m_specular = Color(0.0f, 0.0f, 0.0f, 1.0f);
    // The light is removed after drawing, so it lights only the cloth.
    canvas.applyLight(light);
    canvas.renderCloth(*this);
    canvas.unapplyLight(light);
}

// ---- the grid ------------------------------------------------------------------------------------

math::Vector3D Cloth::atomPosition(std::uint32_t row, std::uint32_t column) const {
    // Row and column must be below their counts, because at() does no checking.
    return m_structure.atom(at(row, column))->position;
}

math::Vector3D Cloth::vertexNormal(std::uint32_t row, std::uint32_t column) const { return m_normals[at(row, column)]; }

math::Vector2D Cloth::vertexTexCoord(std::uint32_t row, std::uint32_t column) const {
    return m_texCoords[at(row, column)];
}

// ---- data ----------------------------------------------------------------------------------------

void Cloth::read(const bang::Dictionary& dictionary) {
    const ClothKeys& keys = clothKeys();
    bang::lookup(dictionary, keys.scale, bang::TYPE_ARRAY, m_scale, CLOTH_READER);
    math::Vector2D resolution;
    // The counts change only when a resolution is present, and then both together.
    if (bang::lookup(dictionary, keys.resolution, bang::TYPE_ARRAY, resolution, CLOTH_READER)) {
        m_rows = countOf(resolution.x);
        m_columns = countOf(resolution.y);
    }
    bang::lookup(dictionary, keys.color, bang::TYPE_ARRAY, m_color, CLOTH_READER);
    bang::lookup(dictionary, keys.position, bang::TYPE_ARRAY, m_position, CLOTH_READER);
    Symbol name;
    // The same name variable serves both texture keys; each use follows only its own successful
    // lookup.
    if (bang::lookup(dictionary, keys.texture, bang::TYPE_SYMBOL, name, CLOTH_READER)) m_texture = clothTexture(name);
    if (bang::lookup(dictionary, keys.environmentMap, bang::TYPE_SYMBOL, name, CLOTH_READER))
        m_environmentMap = clothTexture(name);
    math::Vector3D gravity;
    // Goes through setGravity at once, so it replaces the structure's accelerations before build
    // runs.
    if (bang::lookup(dictionary, keys.gravity, bang::TYPE_ARRAY, gravity, CLOTH_READER)) setGravity(gravity);
    bang::lookup(dictionary, keys.windForceX, bang::TYPE_ARRAY, m_windForceX, CLOTH_READER);
    bang::lookup(dictionary, keys.windForceY, bang::TYPE_ARRAY, m_windForceY, CLOTH_READER);
    bang::lookup(dictionary, keys.windForceZ, bang::TYPE_ARRAY, m_windForceZ, CLOTH_READER);
    bang::lookup(dictionary, keys.windLifespan, bang::TYPE_ARRAY, m_windLifespan, CLOTH_READER);
    bang::lookup(dictionary, keys.windDelay, bang::TYPE_ARRAY, m_windDelay, CLOTH_READER);
    // Always rebuilt, even when no key was present, which puts every atom back at rest in the new
    // layout.
    build();
}

// The light direction and the atoms' damping are not written.
void Cloth::write(bang::Dictionary& dictionary) const {
    const ClothKeys& keys = clothKeys();
    bang::Token value;
    // Stored even for an empty cloth, as 0 x 0.
    bang::size2DToToken(Size2D(m_rows, m_columns), value);
    dictionary.insert(keys.resolution, value);
    // Compared against the member defaults, so that only changed values are written.
    if (m_color != Color(1.0f, 1.0f, 1.0f, 1.0f)) {
        bang::colorToToken(m_color, value);
        dictionary.insert(keys.color, value);
    }
    if (m_scale != math::Vector3D(1.0f, 1.0f, 1.0f)) {
        bang::vector3DToToken(m_scale, value);
        dictionary.insert(keys.scale, value);
    }
    if (m_position != math::Vector3D()) {
        bang::vector3DToToken(m_position, value);
        dictionary.insert(keys.position, value);
    }
    if (m_texture) dictionary.insert(keys.texture, bang::Token(m_texture->name()));
    if (m_environmentMap) dictionary.insert(keys.environmentMap, bang::Token(m_environmentMap->name()));
    const std::pair<Symbol, const math::FloatRange*> ranges[] = {
        {keys.windForceX, &m_windForceX},     {keys.windForceY, &m_windForceY}, {keys.windForceZ, &m_windForceZ},
        {keys.windLifespan, &m_windLifespan}, {keys.windDelay, &m_windDelay},
    };
    // The five ranges are written whatever their values.
    for (const auto& [key, range] : ranges) {
        bang::floatPairToToken(*range, value);
        dictionary.insert(key, value);
    }
    if (m_gravity != math::Vector3D()) {
        bang::vector3DToToken(m_gravity, value);
        dictionary.insert(keys.gravity, value);
    }
}

}  // namespace cloth
