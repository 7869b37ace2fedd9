/*
 * Gives the 3D billboard its draw hook, field-by-field copying, the mapping between alignment
 * values and names, and two persistence forms: a keyed dictionary and a tagged binary record. read
 * and write handle the Billboard part first, then the 3D fields. write emits a key only for a
 * field that differs from its default. serializeDerived writes a one-byte tag and then the value
 * for each field that differs from a newly constructed Billboard3D, and deserializeDerived reads
 * the single value that follows one given tag. Failures are reported through
 * file::reportFailedTransfer with the method name and the failing expression, and the method then
 * returns false.
 */
#include "billboard/Billboard3D.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/Serialization.h"
#include "video/Canvas.h"

namespace {

// The reader name that read passes to every bang::lookup call.
constexpr const char16_t* BILLBOARD3D_READER = u"Billboard3D::read";

// Used as an index into the KEYS array in key(), so its order must match that array; a new key
// needs its symbol at the same position there.
enum class Billboard3DKey { POSITION, ALPHA_TEST, ALPHA_FUNCTION, ALPHA_REFERENCE, DEPTH_TEST, DEPTH_WRITE, ALIGNMENT };

const Symbol& key(Billboard3DKey which) {
    // A function-local static, so the symbols are built once, on the first call.
    static const Symbol KEYS[] = {Symbol(u"position"),       Symbol(u"alphaTest"), Symbol(u"alphaFunction"),
                                  Symbol(u"alphaReference"), Symbol(u"depthTest"), Symbol(u"depthWrite"),
                                  Symbol(u"alignment")};
    return KEYS[static_cast<int>(which)];
}

const Symbol* alignmentNames() {
    // Indexed by the Alignment values 0 to 2, so the order must follow the enum; both
    // alignmentName and alignmentFromName keep their index within ALIGN_XY..ALIGN_FACE_CAMERA.
    static const Symbol NAMES[] = {Symbol(u"xy"), Symbol(u"xz"), Symbol(u"faceCamera")};
    return NAMES;
}

// Reports and returns false so that it can end an `||` chain: `write(...) ||
// billboard3DWriteFailed(...)` yields true when the write succeeds and reports only when it fails.
bool billboard3DWriteFailed(const char16_t* expression) {
    file::reportFailedTransfer(u"Billboard3D::serializeDerived", expression);
    return false;
}

// The one-byte tag that comes before each field's value in the binary record.
bool writeBillboard3DTag(unsigned char tag, std::FILE* file) {
    return file::serializeUChar(tag, file) || billboard3DWriteFailed(u"fwrite( &tag, 1, 1, file ) == 1");
}

// The read-side match of billboard3DWriteFailed, used in the same `||` pattern by
// deserializeDerived.
bool billboard3DReadFailed(const char16_t* expression) {
    file::reportFailedTransfer(u"Billboard3D::deserializeDerived", expression);
    return false;
}

}  // namespace

Billboard3D::Billboard3D() = default;

Billboard3D::Billboard3D(KorveldDatabase* database, Symbol name) : Billboard(database, name) {}

Billboard3D::Billboard3D(Texture* texture) : Billboard(texture) {}

void Billboard3D::render(video::Canvas& canvas) { canvas.drawBillboard3D(*this); }

// Copies one field at a time after the Billboard part, so any new 3D field has to be added here as
// well.
void Billboard3D::copyFrom(const Billboard3D& other) {
    Billboard::copyFrom(other);
    m_position = other.m_position;
    m_alphaTest = other.m_alphaTest;
    m_alphaFunction = other.m_alphaFunction;
    m_alphaReference = other.m_alphaReference;
    m_depthTest = other.m_depthTest;
    m_depthWrite = other.m_depthWrite;
    m_alignment = other.m_alignment;
}

// A range check keeps the index inside NAMES: 2 gives "faceCamera", while 3 or -1 give
// Symbol::empty().
Symbol Billboard3D::alignmentName(std::int32_t alignment) {
    return alignment >= ALIGN_XY && alignment <= ALIGN_FACE_CAMERA ? alignmentNames()[alignment] : Symbol::empty();
}

// A linear search over the three names; on no match, alignment is left untouched and false is
// returned.
bool Billboard3D::alignmentFromName(Symbol name, std::int32_t& alignment) {
    for (std::int32_t i = ALIGN_XY; i <= ALIGN_FACE_CAMERA; ++i)
        if (alignmentNames()[i] == name) {
            alignment = i;
            return true;
        }
    return false;
}

// ---- dictionary form ------------------------------------------------------------------------------

void Billboard3D::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    Billboard::read(database, dictionary);
    bang::lookup(dictionary, key(Billboard3DKey::POSITION), bang::TYPE_ARRAY, m_position, BILLBOARD3D_READER);
    bang::lookup(dictionary, key(Billboard3DKey::ALPHA_TEST), bang::TYPE_SYMBOL, m_alphaTest, BILLBOARD3D_READER);
    Symbol name;
    // The symbol goes into a local and is converted, because the field holds a CompareFunction
    // rather than a symbol.
    if (bang::lookup(dictionary, key(Billboard3DKey::ALPHA_FUNCTION), bang::TYPE_SYMBOL, name, BILLBOARD3D_READER))
        m_alphaFunction = video::RenderState::compareFunctionFromName(name);
    bang::lookup(dictionary, key(Billboard3DKey::ALPHA_REFERENCE), bang::TYPE_NUM, m_alphaReference,
                 BILLBOARD3D_READER);
    bang::lookup(dictionary, key(Billboard3DKey::DEPTH_TEST), bang::TYPE_SYMBOL, m_depthTest, BILLBOARD3D_READER);
    bang::lookup(dictionary, key(Billboard3DKey::DEPTH_WRITE), bang::TYPE_SYMBOL, m_depthWrite, BILLBOARD3D_READER);
    // Reuses `name`. The result of alignmentFromName is ignored, so an unknown name leaves
    // m_alignment as it was.
    if (bang::lookup(dictionary, key(Billboard3DKey::ALIGNMENT), bang::TYPE_SYMBOL, name, BILLBOARD3D_READER))
        alignmentFromName(name, m_alignment);
}

void Billboard3D::write(bang::Dictionary& dictionary) const {
    Billboard::write(dictionary);
    // Each key below is inserted only when its field differs from its default, which keeps the
    // dictionary to the changed fields.
    if (m_position != math::Vector3D()) dictionary.insert(key(Billboard3DKey::POSITION), m_position.toArray());
    if (m_alphaTest) dictionary.insert(key(Billboard3DKey::ALPHA_TEST), bang::Token::fromBool(true));
    if (m_alphaFunction != video::RenderState::COMPARE_ALWAYS) {
        const Symbol name = video::RenderState::compareFunctionName(m_alphaFunction);
        // When compareFunctionName returns a symbol with no text, the empty symbol is written in
        // its place.
        dictionary.insert(key(Billboard3DKey::ALPHA_FUNCTION), bang::Token(name.text() ? name : Symbol::empty()));
    }
    if (m_alphaReference != 0.0f)
        dictionary.insert(key(Billboard3DKey::ALPHA_REFERENCE), bang::Token(m_alphaReference));
    if (m_depthTest) dictionary.insert(key(Billboard3DKey::DEPTH_TEST), bang::Token::fromBool(true));
    if (m_depthWrite) dictionary.insert(key(Billboard3DKey::DEPTH_WRITE), bang::Token::fromBool(true));
    // ALIGN_XY is the default and is left out; a value outside 0 to 2 is left out as well, since
    // alignmentName has no name for it.
    if (m_alignment == ALIGN_XZ || m_alignment == ALIGN_FACE_CAMERA)
        dictionary.insert(key(Billboard3DKey::ALIGNMENT), bang::Token(alignmentName(m_alignment), true));
}

// ---- binary record --------------------------------------------------------------------------------

bool Billboard3D::deserializeDerived(KorveldDatabase*, file::BufferBinary& buffer, unsigned char tag) {
    switch (tag) {
        case TAG_POSITION:
            return m_position.deserialize(buffer) || billboard3DReadFailed(u"m_position.deserialize( buffer )");
        case TAG_ALPHA_TEST:
            return file::deserializeBool(m_alphaTest, buffer) ||
                   billboard3DReadFailed(u"file::deserialize( alphaTest, buffer )");
        case TAG_ALPHA_FUNCTION:
            return file::deserializeInt(m_alphaFunction, buffer) ||
                   billboard3DReadFailed(u"buffer.readBytes( &m_alphaFunction, sizeof( m_alphaFunction ) )");
        case TAG_ALPHA_REFERENCE:
            return file::deserializeFloat(m_alphaReference, buffer) ||
                   billboard3DReadFailed(u"file::deserialize( alphaReference, buffer )");
        case TAG_DEPTH_TEST:
            return file::deserializeBool(m_depthTest, buffer) ||
                   billboard3DReadFailed(u"file::deserialize( depthTest, buffer )");
        case TAG_DEPTH_WRITE:
            return file::deserializeBool(m_depthWrite, buffer) ||
                   billboard3DReadFailed(u"file::deserialize( depthWrite, buffer )");
        case TAG_ALIGNMENT:
            return file::deserializeInt(m_alignment, buffer) ||
                   billboard3DReadFailed(u"buffer.readBytes( &m_alignment, sizeof( m_alignment ) )");
        // Any other tag is accepted without reading, which lets the record carry tags that this
        // class does not handle.
        default:
            return true;
    }
}

bool Billboard3D::serializeDerived(KorveldDatabase*, std::FILE* file) const {
    // The comparison values come from a default-constructed object, so changing a member default
    // changes which fields get written.
    const Billboard3D base;
    // The tag comes first and the value is written only if the tag succeeded. writeBillboard3DTag
    // reports its own failure; either failure returns false.
    if (m_position != base.m_position && !(writeBillboard3DTag(TAG_POSITION, file) && m_position.serialize(file)))
        return false;
    if (m_alphaTest != base.m_alphaTest &&
        !(writeBillboard3DTag(TAG_ALPHA_TEST, file) && file::serializeBool(m_alphaTest, file)))
        return false;
    // The integer fields report a failed value write here, with the fwrite expression.
    if (m_alphaFunction != base.m_alphaFunction) {
        if (!writeBillboard3DTag(TAG_ALPHA_FUNCTION, file)) return false;
        if (!file::serializeInt(m_alphaFunction, file))
            return billboard3DWriteFailed(u"fwrite( &m_alphaFunction, sizeof( m_alphaFunction ), 1, file ) == 1");
    }
    if (m_alphaReference != base.m_alphaReference &&
        !(writeBillboard3DTag(TAG_ALPHA_REFERENCE, file) && file::serializeFloat(m_alphaReference, file)))
        return false;
    if (m_depthTest != base.m_depthTest &&
        !(writeBillboard3DTag(TAG_DEPTH_TEST, file) && file::serializeBool(m_depthTest, file)))
        return false;
    if (m_depthWrite != base.m_depthWrite &&
        !(writeBillboard3DTag(TAG_DEPTH_WRITE, file) && file::serializeBool(m_depthWrite, file)))
        return false;
    if (m_alignment != base.m_alignment) {
        if (!writeBillboard3DTag(TAG_ALIGNMENT, file)) return false;
        if (!file::serializeInt(m_alignment, file))
            return billboard3DWriteFailed(u"fwrite( &m_alignment, sizeof( m_alignment ), 1, file ) == 1");
    }
    return true;
}
