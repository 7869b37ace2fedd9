#pragma once
// EmitterBillboard: the 3D billboard drawn for every particle of an emitter, as
// its emitter definition keeps it.
//
// The billboard classes (the 3D billboard with its texture and prototype
// look-ups) lie above this library, so the definition keeps the billboard in
// the two forms it arrives in: its binary record, checked field by field against
// the billboard record and kept byte for byte, and its dictionary form. Both
// write back exactly what was read. The running particle systems draw through
// the real 3D billboard made from these forms.
//
// The billboard record: a byte (1 when the name is a prototype's, 0 when it is
// a texture's), the name in the binary Symbol form, then tagged fields until the
// tag 255. Tags 0 to 16 carry fixed-size values; any other tag carries none.

#include <cstdio>

#include "bang/Dictionary.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

class KorveldDatabase;

namespace file {
class BufferBinary;
}

class EmitterBillboard {
public:
    EmitterBillboard() = default;
    EmitterBillboard(const EmitterBillboard&) = delete;
    EmitterBillboard& operator=(const EmitterBillboard&) = delete;

    // Merges the dictionary's keys over those read before. A binary record read
    // before cannot take them and is dropped.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // The keys read; for a billboard known only from its record, "prototype" or
    // "texture" with the record's name.
    void write(bang::Dictionary& dictionary) const;

    // One billboard record, kept byte for byte. False, with a log line, when the
    // bytes run out before the end tag (the billboard is then empty).
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // The record kept. False, with a log line and nothing written, when there is
    // none (a billboard known only from a dictionary has no record here).
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    bool hasRecord() const { return m_hasRecord; }
    const container::Vector<unsigned char>& record() const { return m_record; }
    // The record's name and whether it names a prototype (else a texture).
    Symbol name() const { return m_name; }
    bool namesPrototype() const { return m_namesPrototype; }

    // Has the billboard's texture create its device object. The texture is
    // found once the real billboard is made from these forms; nothing happens
    // here.
    void preload() {}

private:
    bool readRecord(file::BufferBinary& buffer);

    bool m_hasRecord = false;
    container::Vector<unsigned char> m_record;
    Symbol m_name = Symbol::empty();
    bool m_namesPrototype = false;
    bang::Dictionary m_definition;
};
