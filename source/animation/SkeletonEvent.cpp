/*
 * Builds, reads, writes and preloads skeleton events. The dictionary factory parseEvent and the
 * record factory deserializeEvent both make an object through newEventOfKind, then let the virtual
 * read or deserialize fill it in. Each subclass calls the base first to handle the time, then
 * handles its own fields in a fixed order that serialize mirrors. The base serialize writes the
 * kind byte, but only deserializeEvent reads it. Records therefore line up only when they are read
 * through that factory.
 */
#include "animation/SkeletonEvent.h"

#include "animation/SkeletonForms.h"
#include "audio/Library.h"
#include "audio/SoundBuffer.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace animation {

namespace {

// Passed as the reader to every lookup in this file.
const char16_t* const EVENT_READER = u"animation::SkeletonEvent::read";

// Each key symbol is built once, on the first call to its function.
const Symbol& soundKey() {
    static const Symbol key(u"sound");
    return key;
}
const Symbol& volumeKey() {
    static const Symbol key(u"volume");
    return key;
}
const Symbol& frequencyKey() {
    static const Symbol key(u"frequency");
    return key;
}
const Symbol& systemKey() {
    static const Symbol key(u"system");
    return key;
}
const Symbol& scaleKey() {
    static const Symbol key(u"scale");
    return key;
}
const Symbol& colorKey() {
    static const Symbol key(u"color");
    return key;
}
// The generic event's field is stored under the text "key", even though the accessor is named
// cueKey.
const Symbol& cueKey() {
    static const Symbol key(u"key");
    return key;
}

// The case numbers match the Kind enum; KIND_COUNT or anything above it gives null, which
// deserializeEvent reports.
SkeletonEvent* newEventOfKind(unsigned kind) {
    switch (kind) {
        case SkeletonEvent::SOUND: return new SkeletonEventSound();
        case SkeletonEvent::PARTICLE_SYSTEM: return new SkeletonEventParticleSystem();
        case SkeletonEvent::GENERIC: return new SkeletonEventGeneric();
        case SkeletonEvent::FINAL: return new SkeletonEventFinal();
        default: return nullptr;
    }
}

}  // namespace

// ---- the base ----------------------------------------------------------------------------------------

Symbol SkeletonEvent::kindName(Kind kind) {
    // The order of the names must follow the Kind values, so NAMES[GENERIC] is "generic"; a kind
    // out of range gives the empty symbol.
    static const Symbol NAMES[KIND_COUNT] = {Symbol(u"sound"), Symbol(u"particleSystem"), Symbol(u"generic"),
                                             Symbol(u"final")};
    return kind < KIND_COUNT ? NAMES[kind] : Symbol::empty();
}

void SkeletonEvent::read(KorveldDatabase*, const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::time(), bang::TYPE_NUM, m_time, EVENT_READER);
}

void SkeletonEvent::write(bang::Dictionary& dictionary) const {
    // "type" is always written, even when every other field is at its default, because parseEvent
    // needs it to choose the kind.
    dictionary.insert(keys::type(), bang::Token(kindName(type())));
    if (m_time != 0.0f) dictionary.insert(keys::time(), bang::Token(m_time));
}

bool SkeletonEvent::deserialize(KorveldDatabase*, file::BufferBinary& buffer) {
    return file::deserializeFloat(m_time, buffer);
}

bool SkeletonEvent::serialize(std::FILE* file) const {
    // The kind byte comes before the time: a sound event at 0.25 starts with byte 0 and then the
    // float 0.25.
    return file::serializeUChar(static_cast<unsigned char>(type()), file) && file::serializeFloat(m_time, file);
}

SkeletonEvent* SkeletonEvent::parseEvent(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    const bang::Token* type = dictionary.lookup(keys::type());
    if (!type || type->type() != bang::TYPE_SYMBOL) {
        logReport(u"animation::SkeletonEvent::parseEvent: an event without a symbol \"type\" is left out");
        return nullptr;
    }
    // The type is matched against each kind name in turn. Since kind stays below KIND_COUNT,
    // newEventOfKind never returns null here.
    for (unsigned kind = 0; kind < KIND_COUNT; ++kind) {
        if (kindName(static_cast<Kind>(kind)) != type->symbol()) continue;
        SkeletonEvent* event = newEventOfKind(kind);
        event->read(database, dictionary);
        return event;
    }
    logReportf(u"animation::SkeletonEvent::parseEvent: unknown event type '%s' is left out",
               type->symbol().toString().text());
    return nullptr;
}

SkeletonEvent* SkeletonEvent::deserializeEvent(KorveldDatabase* database, file::BufferBinary& buffer) {
    unsigned char kind = 0;
    if (!file::deserializeUChar(kind, buffer)) return nullptr;
    SkeletonEvent* event = newEventOfKind(kind);
    // Without a known kind the sizes of the following fields are unknown, so reading stops here.
    if (!event) {
        logReportf(u"animation::SkeletonEvent::deserializeEvent: unknown event kind %d; the record cannot be read on",
                   static_cast<int>(kind));
        return nullptr;
    }
    if (!event->deserialize(database, buffer)) {
        // A partly read event is deleted, and the caller gets null.
        delete event;
        return nullptr;
    }
    return event;
}

// ---- sound ---------------------------------------------------------------------------------------------

void SkeletonEventSound::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    SkeletonEvent::read(database, dictionary);
    // readName accepts a symbol, a string or a number as the sound name.
    readName(dictionary, soundKey(), sound);
    bang::lookup(dictionary, volumeKey(), bang::TYPE_NUM, volume, EVENT_READER);
    bang::lookup(dictionary, frequencyKey(), bang::TYPE_NUM, frequency, EVENT_READER);
}

void SkeletonEventSound::write(bang::Dictionary& dictionary) const {
    SkeletonEvent::write(dictionary);
    // The sound name is written even when it is empty; volume and frequency are written only when
    // they differ from 1.
    dictionary.insert(soundKey(), bang::Token(sound));
    if (volume != 1.0f) dictionary.insert(volumeKey(), bang::Token(volume));
    if (frequency != 1.0f) dictionary.insert(frequencyKey(), bang::Token(frequency));
}

bool SkeletonEventSound::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    // The order is time, name, volume, frequency, the same order serialize writes after the kind
    // byte.
    return SkeletonEvent::deserialize(database, buffer) && sound.deserialize(buffer) &&
           file::deserializeFloat(volume, buffer) && file::deserializeFloat(frequency, buffer);
}

bool SkeletonEventSound::serialize(std::FILE* file) const {
    return SkeletonEvent::serialize(file) && sound.serialize(file) && file::serializeFloat(volume, file) &&
           file::serializeFloat(frequency, file);
}

void SkeletonEventSound::preload(KorveldDatabase* database) {
    // Without a database, preloading is skipped. A name missing from the sound library is logged,
    // not treated as a failure.
    if (!database) return;
    // The result of buffer() is discarded; the call is made only for its loading effect.
    if (audio::SoundBuffer* buffer = database->soundLibrary()->find(sound))
        buffer->buffer();
    else
        logReportf(u"animation::SkeletonEventSound::preload: the sound library holds no sound '%s'",
                   sound.toString().text());
}

// ---- particle system ----------------------------------------------------------------------------------

void SkeletonEventParticleSystem::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    SkeletonEvent::read(database, dictionary);
    readName(dictionary, systemKey(), system);
    bang::lookup(dictionary, scaleKey(), bang::TYPE_NUM, scale, EVENT_READER);
    // The colour is looked up as an array token.
    bang::lookup(dictionary, colorKey(), bang::TYPE_ARRAY, color, EVENT_READER);
}

void SkeletonEventParticleSystem::write(bang::Dictionary& dictionary) const {
    SkeletonEvent::write(dictionary);
    dictionary.insert(systemKey(), bang::Token(system));
    if (scale != 1.0f) dictionary.insert(scaleKey(), bang::Token(scale));
    // The colour is written only when it differs from a default-constructed Color.
    if (color != Color()) dictionary.insert(colorKey(), color.toArray());
}

bool SkeletonEventParticleSystem::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    return SkeletonEvent::deserialize(database, buffer) && system.deserialize(buffer) &&
           file::deserializeFloat(scale, buffer) && color.deserialize(buffer);
}

bool SkeletonEventParticleSystem::serialize(std::FILE* file) const {
    return SkeletonEvent::serialize(file) && system.serialize(file) && file::serializeFloat(scale, file) &&
           color.serialize(file);
}

void SkeletonEventParticleSystem::preload(KorveldDatabase* database) {
    // The definition returned is discarded; the lookup itself is the preload.
    if (database) database->particleSystemFactory()->particleSystemDefinition(system);
}

// ---- generic ----------------------------------------------------------------------------------------------

void SkeletonEventGeneric::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    SkeletonEvent::read(database, dictionary);
    bang::lookup(dictionary, cueKey(), bang::TYPE_SYMBOL, key, EVENT_READER);
}

void SkeletonEventGeneric::write(bang::Dictionary& dictionary) const {
    SkeletonEvent::write(dictionary);
    // An empty key is left out of the dictionary, but serialize always writes the key.
    if (key != Symbol::empty()) dictionary.insert(cueKey(), bang::Token(key));
}

bool SkeletonEventGeneric::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    return SkeletonEvent::deserialize(database, buffer) && key.deserialize(buffer);
}

bool SkeletonEventGeneric::serialize(std::FILE* file) const {
    return SkeletonEvent::serialize(file) && key.serialize(file);
}

}  // namespace animation
