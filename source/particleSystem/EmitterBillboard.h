#pragma once
// EmitterBillboard: the 3D billboard drawn for every particle of an emitter, as
// its emitter definition keeps it. It is a real Billboard3D (its texture, size,
// blending and tests come from the prototype or texture it names), which the
// running systems draw with the colour and alignment of each particle.
//
// Besides the billboard itself it keeps the form it arrived in, so that the
// definition writes back exactly what it read:
// - a binary record (the particle-system cache) is kept byte for byte and
//   written back unchanged, whatever the prototype holds by then;
// - a dictionary is kept as read (merged over earlier ones) and written back
//   as it was, without the keys the billboard would add for its defaults. Its
//   binary record is the billboard's own (Billboard::serialize): the fields
//   that differ from the prototype's, looked up in the database, or from an
//   empty billboard's.
//
// The billboard record: a byte (1 when the name is a prototype's, 0 when it is
// a texture's), the name in the binary Symbol form, then tagged fields until the
// tag 255 (billboard/Billboard.h, billboard/Billboard3D.h).

#include <cstdio>

#include "bang/Dictionary.h"
#include "billboard/Billboard3D.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

class KorveldDatabase;

namespace file {
class BufferBinary;
}

class EmitterBillboard : public Billboard3D {
public:
    EmitterBillboard() = default;
    EmitterBillboard(const EmitterBillboard&) = delete;
    EmitterBillboard& operator=(const EmitterBillboard&) = delete;

    // The billboard reads the dictionary (billboard/Billboard3D.h); its keys are
    // kept, merged over those read before. A binary record read before is
    // dropped.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary) override;
    // The keys read; for a billboard known only from its record, "prototype" or
    // "texture" with the record's name.
    void write(bang::Dictionary& dictionary) const override;

    // One billboard record: the billboard is made anew from it (prototype or
    // texture looked up in the database) and the record is kept byte for byte.
    // False, with a log line, when the bytes run out before the end tag or the
    // name is damaged (no record is kept then).
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // The record kept; for a billboard read from a dictionary, the billboard's
    // record against the database's prototypes. False, with a log line, when a
    // write fails.
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    bool hasRecord() const { return m_hasRecord; }
    const container::Vector<unsigned char>& record() const { return m_record; }
    // The record's name and whether it names a prototype (else a texture).
    Symbol recordName() const { return m_recordName; }
    bool namesPrototype() const { return m_namesPrototype; }

    // Has the billboard's texture create its device object.
    void preload();

private:
    bool m_hasRecord = false;
    container::Vector<unsigned char> m_record;
    Symbol m_recordName = Symbol::empty();
    bool m_namesPrototype = false;
    bang::Dictionary m_definition;
};
