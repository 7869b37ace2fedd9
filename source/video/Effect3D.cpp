/*
 * Provides 3D particle effects and the hook through which a higher library supplies their particle
 * systems. A single installed maker, held in a function-local static, creates each effect's system
 * when the effect is made or deserialized. Once a frame, update ages and moves the effect, and
 * render3D places it with the canvas's matrix, depth and colour state before the system draws.
 * Every state render3D pushes is popped in reverse order. read fills fields from a dictionary,
 * while serialize and deserialize use a flag byte so that each optional field is stored only when
 * it differs from its default.
 */
#include "video/Effect3D.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "billboard/Billboard3D.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/RenderableObject.h"

namespace video {

namespace {

// Reader name passed to each dictionary lookup, used in its reports.
constexpr const char16_t* EFFECT3D_READER = u"Effect3D::read";

// Bits of the record's flag byte. Each optional field follows the byte only when its bit is set.
enum Flag : unsigned char {
    FLAG_VELOCITY = 1,
    FLAG_SCALE = 2,
    FLAG_ANGLE = 4,
    FLAG_COLOR = 16,
    FLAG_LIFESPAN = 32,
    FLAG_DEPTH_TEST = 64,
    FLAG_DEPTH_WRITE = 128,
};

// The unique_ptr is made on first use and destroys the installed maker when the process exits.
std::unique_ptr<Effect3DParticles>& installedParticles() {
    static std::unique_ptr<Effect3DParticles> particles;
    return particles;
}

// The order here must match the KEYS array in key, because the enum value is used as the index.
enum class Effect3DKey { POSITION, VELOCITY, SCALE, ANGLE, COLOR, LIFESPAN, DEPTH_TEST, DEPTH_WRITE, ALIGNMENT };

const Symbol& key(Effect3DKey which) {
    static const Symbol KEYS[] = {Symbol(u"position"),  Symbol(u"velocity"),  Symbol(u"scale"),
                                  Symbol(u"angle"),     Symbol(u"color"),     Symbol(u"lifespan"),
                                  Symbol(u"depthTest"), Symbol(u"depthWrite"), Symbol(u"alignment")};
    return KEYS[static_cast<int>(which)];
}

}  // namespace

Effect3DParticles* effect3DParticles() { return installedParticles().get(); }

void installEffect3DParticles(std::unique_ptr<Effect3DParticles> particles) {
    installedParticles() = std::move(particles);
}

// ---- construction ------------------------------------------------------------------------------

Effect3D::Effect3D() : m_definitionName(Symbol::empty()) {}

// Delegates first so the name starts empty; the lifespan is set before the system is made.
Effect3D::Effect3D(Symbol definitionName, float lifespan) : Effect3D() {
    m_lifespan = lifespan;
    makeSystem(definitionName);
}

Effect3D::~Effect3D() { delete m_system; }

void Effect3D::makeSystem(Symbol definitionName) {
    m_definitionName = definitionName;
    // The old system is deleted and the pointer cleared first, so a missing maker, or a create
    // that returns null, leaves no dangling system.
    delete m_system;
    m_system = nullptr;
    if (Effect3DParticles* particles = effect3DParticles())
        m_system = particles->create(definitionName);
    else
        logReportf(u"Effect3D: no particle systems in this program; the effect '%s' draws nothing",
                   definitionName.text());
}

// ---- running ---------------------------------------------------------------------------------------

void Effect3D::update(float step) {
    // A finished effect no longer ages or moves.
    if (isFinished()) return;
    // Position advances by velocity times step. For example, a velocity of (2, 0, 0) with step 0.5
    // moves the effect 1 unit along x.
    m_age += step;
    math::Vector3D moved = m_velocity;
    moved *= step;
    m_position += moved;
    if (m_system) m_system->update(step);
}

bool Effect3D::isFinished() const {
    // The comparison is inclusive: a lifespan of 2 ends when the age reaches 2. A lifespan of -1
    // never ends by age.
    if (m_lifespan >= 0.0f && m_lifespan <= m_age) return true;
    return !m_system || m_system->isDone();
}

void Effect3D::setEmitting(bool emitting) {
    if (!m_system) return;
    if (Effect3DParticles* particles = effect3DParticles()) particles->setEmitting(*m_system, emitting);
}

void Effect3D::render3D(Canvas& canvas, Symbol pass) {
    // Only the main pass, the empty symbol, draws.
    if (pass != Symbol::empty() || isFinished()) return;
    Camera* viewCamera = canvas.viewCamera();
    Camera* camera = viewCamera ? viewCamera : canvas.camera();

    // The effect's depth flags are pushed only when nothing overrides them, and they are popped at
    // the end only when they were pushed here.
    const bool pushedDepthTest = !canvas.hasDepthTestOverride();
    if (pushedDepthTest) canvas.pushFirstStateFlag(m_depthTest);
    const bool pushedDepthWrite = !canvas.hasDepthWriteOverride();
    if (pushedDepthWrite) canvas.pushSecondStateFlag(m_depthWrite);

    canvas.pushMatrix();
    if (viewCamera) {
        // With a view camera, the 3D position is projected to a 2D screen point, and the scale
        // below grows with the projected radius there.
        const math::Vector2D onScreen = viewCamera->project(m_position);
        canvas.translateXY(onScreen.x, onScreen.y);
    } else {
        canvas.translateVector3D(m_position);
    }
    switch (m_alignment) {
        case ALIGN_XY:
            break;
        case ALIGN_XZ:
            canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
            break;
        case ALIGN_FACE_CAMERA:
            if (camera) camera->applyRotation(canvas);
            break;
        default:
            break;
    }
    // The angle is applied after the alignment, so it turns the effect within the aligned plane.
    canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
    const float s = viewCamera ? m_scale * canvas.projectedRadius(m_position) : m_scale;
    canvas.scale(s, s, s);

    const bool tinted = m_color != Color();
    // The tint goes into the colour multiplier and the current colour is set back to white, so the
    // system's drawing is scaled by the tint; popColor restores the earlier colour state
    // afterwards.
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
        canvas.setColor(Color());
    }
    if (m_system) m_system->render(canvas);
    if (tinted) canvas.popColor();
    // Pops run in the reverse order of the pushes above.
    canvas.popMatrix();
    if (pushedDepthWrite) canvas.popSecondStateFlag();
    if (pushedDepthTest) canvas.popFirstStateFlag();
}

// ---- dictionary form ----------------------------------------------------------------------------------

void Effect3D::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, key(Effect3DKey::POSITION), bang::TYPE_ARRAY, m_position, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::VELOCITY), bang::TYPE_ARRAY, m_velocity, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::SCALE), bang::TYPE_NUM, m_scale, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::ANGLE), bang::TYPE_NUM, m_angle, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::COLOR), bang::TYPE_ARRAY, m_color, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::LIFESPAN), bang::TYPE_NUM, m_lifespan, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::DEPTH_TEST), bang::TYPE_SYMBOL, m_depthTest, EFFECT3D_READER);
    bang::lookup(dictionary, key(Effect3DKey::DEPTH_WRITE), bang::TYPE_SYMBOL, m_depthWrite, EFFECT3D_READER);
    Symbol alignment;
    // The alignments are numbered and named as a 3D billboard's.
    if (bang::lookup(dictionary, key(Effect3DKey::ALIGNMENT), bang::TYPE_SYMBOL, alignment, EFFECT3D_READER))
        Billboard3D::alignmentFromName(alignment, m_alignment);
}

// ---- binary record ---------------------------------------------------------------------------------------

bool Effect3D::serialize(std::FILE* file) const {
    // Each field is flagged only when it differs from its default. For example, scale 2 with
    // depthTest on and everything else at default gives flags 2 | 64 = 66, and only the scale
    // follows the flag byte.
    const bool velocity = m_velocity != math::Vector3D();
    const bool scale = m_scale != 1.0f;
    const bool angle = m_angle != 0.0f;
    const bool color = m_color != Color();
    const bool lifespan = m_lifespan != -1.0f;
    const unsigned char flags = (velocity ? FLAG_VELOCITY : 0) | (scale ? FLAG_SCALE : 0) | (angle ? FLAG_ANGLE : 0) |
                                (color ? FLAG_COLOR : 0) | (lifespan ? FLAG_LIFESPAN : 0) |
                                (m_depthTest ? FLAG_DEPTH_TEST : 0) | (m_depthWrite ? FLAG_DEPTH_WRITE : 0);
    // && stops at the first failed write. The write order must match what deserialize reads.
    return m_definitionName.serialize(file) && m_position.serialize(file) && file::serializeFloat(m_age, file) &&
           file::serializeUChar(flags, file) && (!velocity || m_velocity.serialize(file)) &&
           (!scale || file::serializeFloat(m_scale, file)) && (!angle || file::serializeFloat(m_angle, file)) &&
           (!color || m_color.serialize(file)) && (!lifespan || file::serializeFloat(m_lifespan, file));
}

bool Effect3D::deserialize(file::BufferBinary& buffer) {
    Symbol name;
    if (!name.deserialize(buffer)) {
        logReport(u"Effect3D::deserialize: the definition's name is damaged or cut short");
        return false;
    }
    // The system is made from the name before the rest is read, so it exists even when the record
    // is cut short.
    makeSystem(name);
    unsigned char flags = 0;
    // Fields whose bits are clear keep these defaults.
    m_scale = 1.0f;
    m_angle = 0.0f;
    m_color = Color();
    m_lifespan = -1.0f;
    m_alignment = ALIGN_FACE_CAMERA;
    const bool ok = m_position.deserialize(buffer) && file::deserializeFloat(m_age, buffer) &&
                    file::deserializeUChar(flags, buffer) &&
                    (!(flags & FLAG_VELOCITY) || m_velocity.deserialize(buffer)) &&
                    (!(flags & FLAG_SCALE) || file::deserializeFloat(m_scale, buffer)) &&
                    (!(flags & FLAG_ANGLE) || file::deserializeFloat(m_angle, buffer)) &&
                    (!(flags & FLAG_COLOR) || m_color.deserialize(buffer)) &&
                    (!(flags & FLAG_LIFESPAN) || file::deserializeFloat(m_lifespan, buffer));
    // Both depth flags come from the flag byte; if that byte was never read, flags stays 0 and
    // both are off.
    m_depthTest = (flags & FLAG_DEPTH_TEST) != 0;
    m_depthWrite = (flags & FLAG_DEPTH_WRITE) != 0;
    if (!ok) logReportf(u"Effect3D::deserialize: the effect '%s' is cut short", name.text());
    return ok;
}

}  // namespace video
