#pragma once
// Billboard3D: the billboard placed in a 3D scene (particle emitters, 3D scene
// items, the billboard component of scene objects, many game objects). It adds
// to the Billboard a 3D position, per-billboard alpha and depth tests and an
// alignment: 0 "xy" (upright in the xy plane), 1 "xz" (lying flat in the
// horizontal plane, corner 0 towards -z), 2 "faceCamera" (turned by the
// camera's rotation so that it lies parallel to the screen).
//
// Fields added, with their defaults: position (0, 0, 0), alphaTest false,
// alphaFunction "always", alphaReference 0, depthTest false, depthWrite false,
// alignment 0.
//
// Dictionary keys after the Billboard's: "position", "alphaTest",
// "alphaFunction", "alphaReference", "depthTest", "depthWrite", "alignment";
// each written only when it differs from its default ("alignment" as the
// executable name xz or faceCamera). Binary tags 10 to 16 in that order,
// written when a field differs from a newly made empty Billboard3D (never
// from the prototype: prototypes are 2D billboards).

#include <cstdint>

#include "billboard/Billboard.h"
#include "math/Vector3D.h"

class Billboard3D : public Billboard {
public:
    enum Alignment : std::int32_t { ALIGN_XY = 0, ALIGN_XZ = 1, ALIGN_FACE_CAMERA = 2 };

    enum DerivedTag : unsigned char {
        TAG_POSITION = 10,
        TAG_ALPHA_TEST = 11,
        TAG_ALPHA_FUNCTION = 12,
        TAG_ALPHA_REFERENCE = 13,
        TAG_DEPTH_TEST = 14,
        TAG_DEPTH_WRITE = 15,
        TAG_ALIGNMENT = 16,
    };

    // A copy of the database's 2D billboard of the name (placeholder when missing).
    Billboard3D(KorveldDatabase* database, Symbol name);
    // The whole texture.
    explicit Billboard3D(Texture* texture);
    // Defaults only.
    Billboard3D();

    // ---- Billboard -------------------------------------------------------------------------
    // Queues the billboard in the canvas's batch (Canvas::drawBillboard3D).
    void render(video::Canvas& canvas) override;
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Tags 10 to 16; any other tag reads nothing.
    bool deserializeDerived(KorveldDatabase* database, file::BufferBinary& buffer, unsigned char tag) override;
    bool serializeDerived(KorveldDatabase* database, std::FILE* file) const override;

    // The Billboard part, then the 3D fields.
    void copyFrom(const Billboard3D& other);
    // The Billboard part alone, from a billboard of any kind.
    using Billboard::copyFrom;

    math::Vector3D position() const { return m_position; }
    void setPosition(const math::Vector3D& position) { m_position = position; }
    bool alphaTest() const { return m_alphaTest; }
    void setAlphaTest(bool on) { m_alphaTest = on; }
    video::RenderState::CompareFunction alphaFunction() const { return m_alphaFunction; }
    void setAlphaFunction(video::RenderState::CompareFunction function) { m_alphaFunction = function; }
    float alphaReference() const { return m_alphaReference; }
    void setAlphaReference(float reference) { m_alphaReference = reference; }
    bool depthTest() const { return m_depthTest; }
    void setDepthTest(bool on) { m_depthTest = on; }
    bool depthWrite() const { return m_depthWrite; }
    void setDepthWrite(bool on) { m_depthWrite = on; }
    std::int32_t alignment() const { return m_alignment; }
    // 0 xy, 1 xz, 2 faceCamera.
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }

    // The alignment's name ("xy", "xz", "faceCamera"; the empty symbol for
    // another value) and the alignment of a name (false for another name).
    static Symbol alignmentName(std::int32_t alignment);
    static bool alignmentFromName(Symbol name, std::int32_t& alignment);

private:
    math::Vector3D m_position;
    bool m_alphaTest = false;
    video::RenderState::CompareFunction m_alphaFunction = video::RenderState::COMPARE_ALWAYS;
    float m_alphaReference = 0.0f;
    bool m_depthTest = false;
    bool m_depthWrite = false;
    std::int32_t m_alignment = ALIGN_XY;
};
