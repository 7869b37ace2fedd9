/*
 * Builds the billboard an emitter draws and remembers the form it came in. A dictionary read is
 * merged into the kept keys and drops any record; a binary record is parsed by the base billboard
 * and then copied byte for byte. write and serialize replay whichever form is held, and the
 * record's first byte and name are decoded only so that write can name the prototype or texture.
 */
#include "particleSystem/EmitterBillboard.h"

#include "file/BufferBinary.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "texture/Texture.h"

namespace {

// The name at the start of a whole record: the width byte after the first byte,
// then characters of that width up to the zero character.
Symbol nameOfRecord(const container::Vector<unsigned char>& record) {
    // A record shorter than two bytes, or one with width 0, gives the empty symbol. Width 2 joins
    // a low and a high byte, so 0x41 0x00 gives 0x0041. Any other width uses only the first byte
    // of each step.
    if (record.size() < 2 || record.get(1) == 0) return Symbol::empty();
    const unsigned width = record.get(1);
    String name;
    // The bound at + width <= size keeps every read inside the record.
    for (unsigned at = 2; at + width <= record.size(); at += width) {
        const unsigned low = record.get(at);
        const unsigned high = width == 2 ? record.get(at + 1) : 0u;
        const char16_t c = static_cast<char16_t>(low | (high << 8));
        if (c == 0) break;
        name.concat(c);
    }
    Symbol symbol;
    Symbol::fromText(symbol, name.text());
    return symbol;
}

}  // namespace

void EmitterBillboard::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    Billboard3D::read(database, dictionary);
    bang::Dictionary merged;
    merged.insertAll(m_definition);
    merged.insertAll(dictionary);
    m_definition = merged;
    // With the record gone, serialize falls back to Billboard::serialize, so the written record
    // follows the merged keys.
    m_hasRecord = false;
    m_record.clear();
}

void EmitterBillboard::write(bang::Dictionary& dictionary) const {
    dictionary.insertAll(m_definition);
    if (m_hasRecord && m_definition.isEmpty()) {
        static const Symbol PROTOTYPE(u"prototype");
        static const Symbol TEXTURE(u"texture");
        dictionary.insert(m_namesPrototype ? PROTOTYPE : TEXTURE, bang::Token(m_recordName));
    }
}

bool EmitterBillboard::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    // Resetting the base and every kept form first means nothing from an earlier read survives
    // into the new billboard.
    static_cast<Billboard3D&>(*this) = Billboard3D();
    m_hasRecord = false;
    m_record.clear();
    m_definition.clear();
    m_recordName = Symbol::empty();
    m_namesPrototype = false;

    // start and end bracket exactly the bytes Billboard::deserialize consumed, and those bytes are
    // copied back out of the buffer.
    const unsigned start = buffer.position();
    if (!Billboard::deserialize(database, buffer)) {
        logReport(u"EmitterBillboard::deserialize: the billboard record is damaged or cut short");
        return false;
    }
    const unsigned end = buffer.position();
    m_record.reserve(end - start);
    for (unsigned at = start; at < end; ++at) m_record.put(*buffer.byteAt(at));
    m_hasRecord = true;
    // Any non-zero first byte counts as a prototype name.
    m_namesPrototype = m_record.get(0) != 0;
    m_recordName = nameOfRecord(m_record);
    return true;
}

bool EmitterBillboard::serialize(KorveldDatabase* database, std::FILE* file) const {
    // A billboard read from a dictionary is written as every billboard is: the
    // fields that differ from its prototype's (or from an empty billboard's).
    if (!m_hasRecord) return Billboard::serialize(database, file);
    if (!file || std::fwrite(m_record.data(), 1, m_record.size(), file) != m_record.size()) {
        logReport(u"EmitterBillboard::serialize: check failed: fwrite of the billboard record");
        return false;
    }
    return true;
}

void EmitterBillboard::preload() {
    if (Texture* image = texture()) image->createDeviceObjects();
}
