#include "particleSystem/EmitterBillboard.h"

#include "file/BufferBinary.h"
#include "misc/Log.h"

namespace {

constexpr unsigned char END_TAG = 255;

// The value bytes of each tag of the 3D billboard record: size, colour, scale,
// rotation, blend style, texture style, texture coordinates, centred, centre,
// flip; then position, alpha test, alpha function, alpha reference, depth test,
// depth write, alignment. Any other tag carries nothing.
constexpr unsigned TAG_SIZES[] = {8, 16, 8, 4, 4, 4, 32, 1, 8, 1, 12, 1, 4, 4, 1, 1, 4};
constexpr unsigned TAG_COUNT = sizeof(TAG_SIZES) / sizeof(TAG_SIZES[0]);

constexpr const char16_t* READER = u"EmitterBillboard::deserialize";

// Reads bytes from the buffer and keeps each one.
class RecordReader {
public:
    RecordReader(file::BufferBinary& buffer, container::Vector<unsigned char>& record)
        : m_buffer(buffer), m_record(record) {}

    bool byte(unsigned char& value) {
        if (!m_buffer.getByte(value)) return false;
        m_record.put(value);
        return true;
    }
    bool skip(unsigned n) {
        unsigned char value = 0;
        for (unsigned i = 0; i < n; ++i)
            if (!byte(value)) return false;
        return true;
    }

private:
    file::BufferBinary& m_buffer;
    container::Vector<unsigned char>& m_record;
};

}  // namespace

void EmitterBillboard::read(KorveldDatabase*, const bang::Dictionary& dictionary) {
    bang::Dictionary merged;
    merged.insertAll(m_definition);
    merged.insertAll(dictionary);
    m_definition = merged;
    m_hasRecord = false;
    m_record.clear();
}

void EmitterBillboard::write(bang::Dictionary& dictionary) const {
    dictionary.insertAll(m_definition);
    if (m_hasRecord && m_definition.isEmpty()) {
        static const Symbol PROTOTYPE(u"prototype");
        static const Symbol TEXTURE(u"texture");
        dictionary.insert(m_namesPrototype ? PROTOTYPE : TEXTURE, bang::Token(m_name));
    }
}

bool EmitterBillboard::deserialize(KorveldDatabase*, file::BufferBinary& buffer) {
    m_hasRecord = false;
    m_record.clear();
    m_definition.clear();
    m_name = Symbol::empty();
    m_namesPrototype = false;
    if (readRecord(buffer)) return true;
    m_record.clear();
    return false;
}

bool EmitterBillboard::readRecord(file::BufferBinary& buffer) {
    RecordReader reader(buffer, m_record);
    unsigned char assetExists = 0;
    if (!reader.byte(assetExists)) {
        logReportf(u"%s: check failed: buffer.getByte( assetExists )", READER);
        return false;
    }

    // The name: a width byte (0, 1 or 2), then characters of that width up to
    // and including a zero character.
    unsigned char width = 0;
    if (!reader.byte(width) || width > 2) {
        logReportf(u"%s: the billboard's name is cut short or has the width byte %u", READER,
                   static_cast<unsigned>(width));
        return false;
    }
    String name;
    for (bool done = width == 0; !done;) {
        unsigned char low = 0, high = 0;
        if (!reader.byte(low) || (width == 2 && !reader.byte(high))) {
            logReportf(u"%s: the billboard's name is cut short", READER);
            return false;
        }
        const char16_t c = static_cast<char16_t>(low | (high << 8));
        if (c == 0)
            done = true;
        else
            name.concat(c);
    }

    for (;;) {
        unsigned char tag = 0;
        if (!reader.byte(tag)) {
            logReportf(u"%s: check failed: buffer.getByte( byte )", READER);
            return false;
        }
        if (tag == END_TAG) break;
        if (tag < TAG_COUNT && !reader.skip(TAG_SIZES[tag])) {
            logReportf(u"%s: the value of tag %u is cut short", READER, static_cast<unsigned>(tag));
            return false;
        }
    }

    m_hasRecord = true;
    m_namesPrototype = assetExists != 0;
    Symbol::fromText(m_name, name.text());
    return true;
}

bool EmitterBillboard::serialize(KorveldDatabase*, std::FILE* file) const {
    if (!m_hasRecord) {
        logReport(u"EmitterBillboard::serialize: the billboard was read from a dictionary and has no binary record "
                  u"here; nothing written");
        return false;
    }
    if (!file || std::fwrite(m_record.data(), 1, m_record.size(), file) != m_record.size()) {
        logReport(u"EmitterBillboard::serialize: check failed: fwrite of the billboard record");
        return false;
    }
    return true;
}
