#include "texture/TextureAnimated.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "platform/Format.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {

constexpr const char16_t* ANIMATED_TEXTURE_READER = u"TextureAnimated";
constexpr const char16_t* DEFAULT_NUMBER_FORMAT = u"%d";
// Frame counts are stored in 16 bits; a definition asking for more is cut to that.
constexpr std::uint32_t MAX_FRAMES = 0xFFFF;
// The longest frame name, in characters.
constexpr std::size_t MAX_CHILD_NAME = 255;

struct AnimatedTextureKeys {
    Symbol base{u"base"};
    Symbol numFrames{u"numFrames"};
    Symbol numberFormat{u"numberFormat"};
};

const AnimatedTextureKeys& animatedTextureKeys() {
    static const AnimatedTextureKeys k;
    return k;
}

}  // namespace

TextureAnimated::TextureAnimated(Database* database) : Texture(database), m_numberFormat(DEFAULT_NUMBER_FORMAT) {}

TextureAnimated::~TextureAnimated() { forgetInRenderState(); }

// ---- dictionary and binary forms ---------------------------------------------------------------------

void TextureAnimated::read(const bang::Dictionary& definition) {
    Texture::read(definition);
    const AnimatedTextureKeys& k = animatedTextureKeys();
    unsigned count = 0;
    // A missing "numFrames" leaves 0 and so no frames. The count is clamped to MAX_FRAMES because
    // the binary form stores it in 16 bits.
    bang::lookup(definition, k.numFrames, bang::TYPE_NUM, count, ANIMATED_TEXTURE_READER);
    bang::lookup(definition, k.base, bang::TYPE_STRING, m_base, ANIMATED_TEXTURE_READER);
    bang::lookup(definition, k.numberFormat, bang::TYPE_STRING, m_numberFormat, ANIMATED_TEXTURE_READER);
    buildFrames(textureManager(), std::min<std::uint32_t>(count, MAX_FRAMES));
}

void TextureAnimated::write(bang::Dictionary& definition) const {
    Texture::write(definition);
    const AnimatedTextureKeys& k = animatedTextureKeys();
    definition.insert(k.base, bang::Token(m_base));
    // The count written is the number of frames found, not the number asked for, so frames missing
    // at read time are dropped on writing back.
    definition.insert(k.numFrames, bang::Token(static_cast<float>(m_frames.size())));
    if (m_numberFormat != String(DEFAULT_NUMBER_FORMAT)) definition.insert(k.numberFormat, bang::Token(m_numberFormat));
}

bool TextureAnimated::deserialize(Database* database, file::BufferBinary& buffer) {
    if (!Texture::deserialize(database, buffer)) return false;
    std::uint16_t count = 0;
    if (!m_base.deserialize(buffer) || !file::deserializeUShort(count, buffer) || !m_numberFormat.deserialize(buffer))
        return false;
    buildFrames(textureManager(), count);
    return true;
}

bool TextureAnimated::serialize(std::FILE* file) const {
    return Texture::serialize(file) && m_base.serialize(file) &&
           file::serializeUShort(static_cast<unsigned short>(std::min<unsigned>(m_frames.size(), MAX_FRAMES)), file) &&
           m_numberFormat.serialize(file);
}

// ---- frames ------------------------------------------------------------------------------------------

bool TextureAnimated::isIntegerFormat(const String& format) {
    const unsigned n = format.numChars();
    unsigned conversions = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (format.charAt(i) != u'%') continue;
        // This steps past the '%'. A second '%' is a literal percent sign, and the loop's own
        // increment then skips it.
        ++i;
        if (i < n && format.charAt(i) == u'%') continue;
        while (i < n && (format.charAt(i) == u'-' || format.charAt(i) == u'0' || format.charAt(i) == u'+' ||
                         format.charAt(i) == u' ' || format.charAt(i) == u'#'))
            ++i;
        while (i < n && format.charAt(i) >= u'0' && format.charAt(i) <= u'9') ++i;
        if (i < n && format.charAt(i) == u'.') {
            ++i;
            while (i < n && format.charAt(i) >= u'0' && format.charAt(i) <= u'9') ++i;
        }
        // A '%' that ends the text, or a spec cut off after its flags or width, is rejected. Any
        // letter other than the six below, such as '*', 's' or 'f' in "%5.2f", is rejected too.
        if (i >= n) return false;
        switch (format.charAt(i)) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o': ++conversions; break;
        default: return false;
        }
    }
    // Zero conversions also pass, e.g. an empty format names every frame just with the base;
    // "%02d" passes with one.
    return conversions <= 1;
}

void TextureAnimated::buildFrames(TextureManager* manager, std::uint32_t count) {
    const String name = m_name.toNonNullString();
    String numberFormat = m_numberFormat;
    if (!isIntegerFormat(numberFormat)) {
        error::reportError(String(u"Animated texture ") + name + u" has the number format \"" + numberFormat +
                           u"\", which is not one whole-number conversion; \"%d\" is used instead");
        numberFormat = String(DEFAULT_NUMBER_FORMAT);
    }
    // The base goes in through %s instead of being joined as text, so a '%' inside the base is
    // never read as a conversion. For example, base "wave" with "%02d" gives "%s%02d", and frame 3
    // becomes "wave03".
    const String childFormat = String(u"%s") + numberFormat;
    m_frames.clear();
    count = std::min(count, MAX_FRAMES);
    for (std::uint32_t i = 1; i <= count; ++i) {
        char16_t buffer[MAX_CHILD_NAME + 1];
        platform::formatInto(buffer, sizeof buffer / sizeof buffer[0], childFormat.text(), m_base.text(),
                             static_cast<int>(i));
        const Symbol child(buffer);
        if (manager && manager->exists(child)) {
            Texture* texture = manager->texture(child);
            // A non-simple child is skipped with a report, so the frame list only ever holds
            // simple textures and animated textures cannot nest.
            if (texture->kind() != KIND_SIMPLE)
                error::reportError(String(u"Animated texture ") + name + u" may not include non-simple child texture " +
                                   child.toString());
            else
                m_frames.put(texture->simpleTexture());
        } else {
            error::reportError(String(u"Animated texture ") + name + u" cannot find child texture " +
                               child.toString());
        }
    }
}

void TextureAnimated::forgetFrame(const Texture* texture) {
    // The loop walks backwards so that each removal leaves the unvisited entries in place, and
    // every occurrence of the texture is removed.
    for (unsigned i = m_frames.size(); i-- > 0;)
        if (m_frames.get(i) == texture) m_frames.removeAt(i);
}

void TextureAnimated::update(float) {
    if (m_frames.isEmpty()) return;
    // The index wraps to 0 after the last frame: with 3 frames it runs 0, 1, 2, 0.
    m_frame = (m_frame + 1) % m_frames.size();
}

TextureSimple* TextureAnimated::simpleTexture() {
    // The modulo keeps an index valid after the list shrinks, since buildFrames does not reset
    // m_frame and forgetFrame removes entries.
    if (!m_frames.isEmpty()) return m_frames.get(m_frame % m_frames.size());
    if (!m_standIn) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(TextureManager::PLACEHOLDER_SIZE, TextureManager::PLACEHOLDER_SIZE, surface::RGB888);
        pixels->fill(255, 0, 255, 255);
        m_standIn = std::make_unique<TextureSimple>(m_database, m_name, std::move(pixels));
        m_standIn->setPlaceholder(true);
    }
    return m_standIn.get();
}

void TextureAnimated::createDeviceObjects() {
    if (m_frames.isEmpty()) simpleTexture()->createDeviceObjects();
    for (TextureSimple* frame : m_frames) frame->createDeviceObjects();
}

void TextureAnimated::unload() {
    // The texture is forgotten first, so the render state keeps no bound frame whose device
    // texture is about to be released.
    forgetInRenderState();
    for (TextureSimple* frame : m_frames) frame->unload();
    if (m_standIn) m_standIn->unload();
}
