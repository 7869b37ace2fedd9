/*
 * Reads and writes one particle-system definition, both as a dictionary and as a binary cache
 * record, and owns the emitter definitions it holds. read and deserialize each build emitters with
 * new and pass them to addEmitter, which stores the pointer. clearEmitters and the destructor
 * delete them. serialize checks each limit before it writes a byte, so a refused record leaves the
 * file untouched. preload just passes through to each emitter.
 */
#include "particleSystem/ParticleSystemDefinition.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleKeys.h"
#include "platform/Format.h"

namespace keys = particle_keys;

namespace {
constexpr const char16_t* PARTICLE_SYSTEM_READER = u"ParticleSystemDefinition::read";
}  // namespace

ParticleSystemDefinition::ParticleSystemDefinition() : m_name(Symbol::empty()) {}

ParticleSystemDefinition::ParticleSystemDefinition(Symbol name) : m_name(name) {}

ParticleSystemDefinition::~ParticleSystemDefinition() { clearEmitters(); }

void ParticleSystemDefinition::addEmitter(EmitterDefinition* emitter) { m_emitters.put(emitter); }

void ParticleSystemDefinition::clearEmitters() {
    // Each pointer is deleted before the vector is emptied, because the vector is the only owner
    // of the emitters.
    for (EmitterDefinition* emitter : m_emitters) delete emitter;
    m_emitters.clear();
}

void ParticleSystemDefinition::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::name(), bang::TYPE_SYMBOL, m_name, PARTICLE_SYSTEM_READER);
    bang::Array emitters;
    // Without an "emitters" key the old emitters stay, so a dictionary holding only a name renames
    // the definition without touching them. clearEmitters runs only once the key is found.
    if (!bang::lookup(dictionary, keys::emitters(), bang::TYPE_ARRAY, emitters, PARTICLE_SYSTEM_READER)) return;
    clearEmitters();
    m_emitters.reserve(emitters.size());
    for (unsigned i = 0; i < emitters.size(); ++i) {
        const bang::Token& element = emitters.get(i);
        // An element that is not a dictionary is logged and skipped, so the index in each log line
        // is still its position in the source array.
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: emitter %u of '%s' is a %s, not a dictionary; left out", PARTICLE_SYSTEM_READER, i,
                       m_name.text(), bang::typeName(element.type()).text());
            continue;
        }
        auto* emitter = new EmitterDefinition();
        // A rejected emitter is deleted here, because it was never handed to addEmitter and
        // nothing else owns it.
        if (emitter->read(database, element.dictionary())) {
            addEmitter(emitter);
        } else {
            logReportf(u"%s: emitter %u of '%s' left out", PARTICLE_SYSTEM_READER, i, m_name.text());
            delete emitter;
        }
    }
}

void ParticleSystemDefinition::write(bang::Dictionary& dictionary) const {
    dictionary.insert(keys::name(), bang::Token(m_name));
    if (m_emitters.isEmpty()) return;
    bang::Array emitters;
    emitters.reserve(m_emitters.size());
    for (const EmitterDefinition* emitter : m_emitters) {
        bang::Dictionary entry;
        emitter->write(entry);
        emitters.append(bang::Token(entry));
    }
    dictionary.insert(keys::emitters(), bang::Token(emitters));
}

bool ParticleSystemDefinition::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    unsigned char count = 0;
    // The count is one byte, so one record holds at most 255 emitters.
    if (!m_name.deserialize(buffer) || !file::deserializeUChar(count, buffer)) return false;
    // Appends to any emitters already held rather than replacing them.
    m_emitters.reserve(m_emitters.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        auto* emitter = new EmitterDefinition();
        if (!emitter->deserialize(database, buffer)) {
            logReportf(u"ParticleSystemDefinition::deserialize: emitter %u of '%s' is damaged or cut short", i,
                       m_name.text());
            delete emitter;
            // Emitters added before the damaged one stay in the definition.
            return false;
        }
        addEmitter(emitter);
    }
    return true;
}

bool ParticleSystemDefinition::serialize(KorveldDatabase* database, std::FILE* file) const {
    // Checked before anything is written. For example, 256 emitters would wrap to a count byte of
    // 0, and the reader would then take the emitter records for the next definition.
    if (m_emitters.size() > MAX_SERIALIZED_EMITTERS) {
        const std::u16string message = platform::format(
            u"ParticleSystem %s has %u emitters; its record counts at most 255.  Not written.", m_name.text(),
            m_emitters.size());
        error::warning(u"source/particleSystem/ParticleSystemDefinition.cpp", __LINE__,
                       "ParticleSystemDefinition::serialize", message.c_str());
        return false;
    }
    // Every emitter is checked up front, so a record is not begun and then abandoned because of
    // this.
    for (unsigned i = 0; i < m_emitters.size(); ++i) {
        if (!m_emitters.get(i)->canSerialize()) {
            logReportf(u"ParticleSystemDefinition::serialize: emitter %u of '%s' has no binary form; not written", i,
                       m_name.text());
            return false;
        }
    }
    // The narrowing cast is exact, because the size was checked against 255 above.
    if (!m_name.serialize(file) || !file::serializeUChar(static_cast<unsigned char>(m_emitters.size()), file))
        return false;
    for (const EmitterDefinition* emitter : m_emitters)
        if (!emitter->serialize(database, file)) return false;
    return true;
}

void ParticleSystemDefinition::preload() {
    for (EmitterDefinition* emitter : m_emitters) emitter->preload();
}
