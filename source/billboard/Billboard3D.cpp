#include "billboard/Billboard3D.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/Serialization.h"
#include "video/Canvas.h"

namespace {

constexpr const char16_t* READER = u"Billboard3D::read";

enum Key { POSITION, ALPHA_TEST, ALPHA_FUNCTION, ALPHA_REFERENCE, DEPTH_TEST, DEPTH_WRITE, ALIGNMENT };

const Symbol& key(Key which) {
    static const Symbol KEYS[] = {Symbol(u"position"),       Symbol(u"alphaTest"), Symbol(u"alphaFunction"),
                                  Symbol(u"alphaReference"), Symbol(u"depthTest"), Symbol(u"depthWrite"),
                                  Symbol(u"alignment")};
    return KEYS[which];
}

const Symbol* alignmentNames() {
    static const Symbol NAMES[] = {Symbol(u"xy"), Symbol(u"xz"), Symbol(u"faceCamera")};
    return NAMES;
}

bool writeFailed(const char16_t* expression) {
    file::reportFailedTransfer(u"Billboard3D::serializeDerived", expression);
    return false;
}

bool writeTag(unsigned char tag, std::FILE* file) {
    return file::serializeUChar(tag, file) || writeFailed(u"fwrite( &tag, 1, 1, file ) == 1");
}

bool readFailed(const char16_t* expression) {
    file::reportFailedTransfer(u"Billboard3D::deserializeDerived", expression);
    return false;
}

}  // namespace

Billboard3D::Billboard3D() = default;

Billboard3D::Billboard3D(KorveldDatabase* database, Symbol name) : Billboard(database, name) {}

Billboard3D::Billboard3D(Texture* texture) : Billboard(texture) {}

void Billboard3D::render(video::Canvas& canvas) { canvas.drawBillboard3D(*this); }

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

Symbol Billboard3D::alignmentName(std::int32_t alignment) {
    return alignment >= ALIGN_XY && alignment <= ALIGN_FACE_CAMERA ? alignmentNames()[alignment] : Symbol::empty();
}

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
    bang::lookup(dictionary, key(POSITION), bang::TYPE_ARRAY, m_position, READER);
    bang::lookup(dictionary, key(ALPHA_TEST), bang::TYPE_SYMBOL, m_alphaTest, READER);
    Symbol name;
    if (bang::lookup(dictionary, key(ALPHA_FUNCTION), bang::TYPE_SYMBOL, name, READER))
        m_alphaFunction = video::RenderState::compareFunctionFromName(name);
    bang::lookup(dictionary, key(ALPHA_REFERENCE), bang::TYPE_NUM, m_alphaReference, READER);
    bang::lookup(dictionary, key(DEPTH_TEST), bang::TYPE_SYMBOL, m_depthTest, READER);
    bang::lookup(dictionary, key(DEPTH_WRITE), bang::TYPE_SYMBOL, m_depthWrite, READER);
    if (bang::lookup(dictionary, key(ALIGNMENT), bang::TYPE_SYMBOL, name, READER))
        alignmentFromName(name, m_alignment);
}

void Billboard3D::write(bang::Dictionary& dictionary) const {
    Billboard::write(dictionary);
    if (m_position != math::Vector3D()) dictionary.insert(key(POSITION), m_position.toArray());
    if (m_alphaTest) dictionary.insert(key(ALPHA_TEST), bang::Token::fromBool(true));
    if (m_alphaFunction != video::RenderState::COMPARE_ALWAYS) {
        const Symbol name = video::RenderState::compareFunctionName(m_alphaFunction);
        dictionary.insert(key(ALPHA_FUNCTION), bang::Token(name.text() ? name : Symbol::empty()));
    }
    if (m_alphaReference != 0.0f) dictionary.insert(key(ALPHA_REFERENCE), bang::Token(m_alphaReference));
    if (m_depthTest) dictionary.insert(key(DEPTH_TEST), bang::Token::fromBool(true));
    if (m_depthWrite) dictionary.insert(key(DEPTH_WRITE), bang::Token::fromBool(true));
    if (m_alignment == ALIGN_XZ || m_alignment == ALIGN_FACE_CAMERA)
        dictionary.insert(key(ALIGNMENT), bang::Token(alignmentName(m_alignment), true));
}

// ---- binary record --------------------------------------------------------------------------------

bool Billboard3D::deserializeDerived(KorveldDatabase*, file::BufferBinary& buffer, unsigned char tag) {
    switch (tag) {
        case TAG_POSITION:
            return m_position.deserialize(buffer) || readFailed(u"m_position.deserialize( buffer )");
        case TAG_ALPHA_TEST:
            return file::deserializeBool(m_alphaTest, buffer) || readFailed(u"file::deserialize( alphaTest, buffer )");
        case TAG_ALPHA_FUNCTION:
            return file::deserializeInt(m_alphaFunction, buffer) ||
                   readFailed(u"buffer.readBytes( &m_alphaFunction, sizeof( m_alphaFunction ) )");
        case TAG_ALPHA_REFERENCE:
            return file::deserializeFloat(m_alphaReference, buffer) ||
                   readFailed(u"file::deserialize( alphaReference, buffer )");
        case TAG_DEPTH_TEST:
            return file::deserializeBool(m_depthTest, buffer) || readFailed(u"file::deserialize( depthTest, buffer )");
        case TAG_DEPTH_WRITE:
            return file::deserializeBool(m_depthWrite, buffer) ||
                   readFailed(u"file::deserialize( depthWrite, buffer )");
        case TAG_ALIGNMENT:
            return file::deserializeInt(m_alignment, buffer) ||
                   readFailed(u"buffer.readBytes( &m_alignment, sizeof( m_alignment ) )");
        default:
            return true;
    }
}

bool Billboard3D::serializeDerived(KorveldDatabase*, std::FILE* file) const {
    const Billboard3D base;
    if (m_position != base.m_position && !(writeTag(TAG_POSITION, file) && m_position.serialize(file))) return false;
    if (m_alphaTest != base.m_alphaTest && !(writeTag(TAG_ALPHA_TEST, file) && file::serializeBool(m_alphaTest, file)))
        return false;
    if (m_alphaFunction != base.m_alphaFunction) {
        if (!writeTag(TAG_ALPHA_FUNCTION, file)) return false;
        if (!file::serializeInt(m_alphaFunction, file))
            return writeFailed(u"fwrite( &m_alphaFunction, sizeof( m_alphaFunction ), 1, file ) == 1");
    }
    if (m_alphaReference != base.m_alphaReference &&
        !(writeTag(TAG_ALPHA_REFERENCE, file) && file::serializeFloat(m_alphaReference, file)))
        return false;
    if (m_depthTest != base.m_depthTest && !(writeTag(TAG_DEPTH_TEST, file) && file::serializeBool(m_depthTest, file)))
        return false;
    if (m_depthWrite != base.m_depthWrite &&
        !(writeTag(TAG_DEPTH_WRITE, file) && file::serializeBool(m_depthWrite, file)))
        return false;
    if (m_alignment != base.m_alignment) {
        if (!writeTag(TAG_ALIGNMENT, file)) return false;
        if (!file::serializeInt(m_alignment, file))
            return writeFailed(u"fwrite( &m_alignment, sizeof( m_alignment ), 1, file ) == 1");
    }
    return true;
}
