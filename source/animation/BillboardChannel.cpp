/*
 * Serializes billboard frames and the channel that holds them, in both the dictionary form and the
 * binary record. Each frame owns its billboard and deletes it on replacement or destruction. The
 * channel's read can replace the frames from "frames", put a frame for a lone "billboard" in
 * front, and then make sure a frame stands at time zero. Binary reading empties the channel and
 * appends each frame before filling it. Lookups for drawing and preloading go through the frame in
 * force or walk every frame.
 */
#include "animation/BillboardChannel.h"

#include "animation/SkeletonForms.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "video/Billboard2D.h"

namespace animation {

namespace {

const char16_t* const BILLBOARD_CHANNEL_READER = u"animation::BillboardChannel::read";

// The two mask bits a frame record may carry; mask 3 means both a time and a billboard follow.
constexpr unsigned char BILLBOARD_FRAME_TIME = 1u;
constexpr unsigned char BILLBOARD_FRAME_BILLBOARD = 2u;

}  // namespace

// ---- frames --------------------------------------------------------------------------------------------

BillboardFrame::~BillboardFrame() { delete m_billboard; }

void BillboardFrame::setBillboard(Billboard2D* billboard) {
    // Setting the billboard the frame already holds must not delete it.
    if (billboard == m_billboard) return;
    delete m_billboard;
    m_billboard = billboard;
}

void BillboardFrame::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::time(), bang::TYPE_NUM, time, BILLBOARD_CHANNEL_READER);
    bang::Dictionary form;
    // A billboard is made, and any old one deleted, only when "billboard" is a dictionary.
    if (bang::lookup(dictionary, keys::billboard(), bang::TYPE_DICT, form, BILLBOARD_CHANNEL_READER)) {
        auto* billboard = new Billboard2D();
        billboard->read(database, form);
        setBillboard(billboard);
    }
}

void BillboardFrame::write(bang::Dictionary& dictionary) const {
    // A time of 0 is left out, so a frame read back without "time" keeps the default 0.
    if (time != 0.0f) dictionary.insert(keys::time(), bang::Token(time));
    if (m_billboard) {
        bang::Dictionary form;
        m_billboard->write(form);
        dictionary.insert(keys::billboard(), bang::Token(form));
    }
}

bool BillboardFrame::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    unsigned char mask = 0;
    if (!file::deserializeUChar(mask, buffer)) return false;
    // Any other bit, e.g. mask 5, rejects the record before anything else is read.
    if (mask & ~(BILLBOARD_FRAME_TIME | BILLBOARD_FRAME_BILLBOARD)) {
        logReportf(u"animation::BillboardFrame::deserialize: unknown parts in the frame mask %d", static_cast<int>(mask));
        return false;
    }
    if ((mask & BILLBOARD_FRAME_TIME) && !file::deserializeFloat(time, buffer)) return false;
    if (mask & BILLBOARD_FRAME_BILLBOARD) {
        // The frame takes the billboard before it is read, so a cut-short record leaves it owned
        // by the frame rather than lost.
        auto* billboard = new Billboard2D();
        setBillboard(billboard);
        if (!billboard->deserialize(database, buffer)) return false;
    }
    return true;
}

bool BillboardFrame::serialize(KorveldDatabase* database, std::FILE* file) const {
    unsigned char mask = 0;
    // The mask mirrors what follows; an omitted time comes back as the fresh frame's 0.
    if (time != 0.0f) mask |= BILLBOARD_FRAME_TIME;
    if (m_billboard) mask |= BILLBOARD_FRAME_BILLBOARD;
    if (!file::serializeUChar(mask, file)) return false;
    if ((mask & BILLBOARD_FRAME_TIME) && !file::serializeFloat(time, file)) return false;
    // m_billboard is only touched when its bit was set, which means it is not null.
    if ((mask & BILLBOARD_FRAME_BILLBOARD) && !m_billboard->serialize(database, file)) return false;
    return true;
}

// ---- the channel --------------------------------------------------------------------------------------

void BillboardChannel::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    readFlag(dictionary, keys::loop(), m_loop);
    // Without a "frames" array the existing frames stay.
    if (const bang::Array* frames = dictionaryArray(dictionary, keys::frames(), BILLBOARD_CHANNEL_READER)) {
        clear();
        forEachDictionary(*frames, BILLBOARD_CHANNEL_READER, [&](const bang::Dictionary& form) {
            auto* frame = new BillboardFrame();
            frame->read(database, form);
            add(frame);
        });
    }
    bang::Dictionary single;
    // This runs after "frames", so the lone billboard's frame goes in at index 0, ahead of the
    // array's frames.
    if (bang::lookup(dictionary, keys::billboard(), bang::TYPE_DICT, single, BILLBOARD_CHANNEL_READER)) {
        auto* billboard = new Billboard2D();
        billboard->read(database, single);
        insert(new BillboardFrame(0.0f, billboard), 0);
    }
    // With frames at 0.5 and 1, an empty frame goes in at 0, so nothing shows before 0.5.
    if (!m_frames.isEmpty() && m_frames.get(0)->time > 0.0f) {
        dataWarning("Inserting empty billboard frame at time zero.");
        insert(new BillboardFrame(), 0);
    }
}

void BillboardChannel::write(bang::Dictionary& dictionary) const {
    // "billboard" is never written; its frame is saved as part of "frames".
    writeChannel(dictionary, m_loop, keys::frames(), m_frames);
}

bool BillboardChannel::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    reset();
    unsigned count = 0;
    if (!file::deserializeBool(m_loop, buffer) || !file::deserializeUInt(count, buffer)) return false;
    // Every frame takes at least its mask byte, so the count cannot outrun the bytes.
    for (unsigned i = 0; i < count; ++i) {
        auto* frame = new BillboardFrame();
        // The frame is appended before it is filled, so a failure returns with the partly read
        // frame owned by the channel.
        append(frame);
        if (!frame->deserialize(database, buffer)) return false;
    }
    return true;
}

bool BillboardChannel::serialize(KorveldDatabase* database, std::FILE* file) const {
    if (!file::serializeBool(m_loop, file) || !file::serializeUInt(m_frames.size(), file)) return false;
    for (const BillboardFrame* frame : m_frames)
        if (!frame->serialize(database, file)) return false;
    return true;
}

Billboard2D* BillboardChannel::currentBillboard() const {
    // Without a frame in force there is no billboard.
    const BillboardFrame* frame = frameInForce();
    return frame ? frame->billboard() : nullptr;
}

// The database is not used; frames without a billboard or a texture are skipped.
void BillboardChannel::preload(KorveldDatabase*) {
    for (const BillboardFrame* frame : m_frames)
        if (frame->billboard())
            if (Texture* texture = frame->billboard()->texture()) texture->createDeviceObjects();
}

}  // namespace animation
