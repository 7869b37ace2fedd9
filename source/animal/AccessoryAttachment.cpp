/*
 * Keeps one process-wide table of accessory attachments, keyed by node name, filled from script
 * dictionaries. defineAccessoryAttachments empties the table and refills it. attachment and
 * hasAttachment then look names up, and destroyAttachments frees every entry. The table owns its
 * values: each replacement deletes the entry it displaces.
 */
#include "animal/AccessoryAttachment.h"

#include "animal/AnimalText.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "container/HashTable.h"

namespace animal {

namespace {

using AttachmentTable = container::HashTable<Symbol, AccessoryAttachment*, container::Hash<Symbol>>;

AttachmentTable& table() {
    // Allocated on first use and never deleted; only its values are freed, by destroyAttachments.
    static AttachmentTable* attachments = new AttachmentTable();
    return *attachments;
}

}  // namespace

void AccessoryAttachment::read(const bang::Dictionary& dictionary) {
    static const Symbol nodeKey(u"node");
    static const Symbol parentKey(u"parent");
    static const Symbol positionAsChildKey(u"positionAsChild");
    static const Symbol typeKey(u"type");
    static const char16_t* const reader = u"animal::AccessoryAttachment::read";
    bang::lookup(dictionary, nodeKey, bang::TYPE_SYMBOL, node, reader);
    bang::lookup(dictionary, parentKey, bang::TYPE_SYMBOL, parent, reader);
    bang::lookup(dictionary, positionAsChildKey, bang::TYPE_ARRAY, positionAsChild, reader);
    Symbol typeName;
    // A type key that is present but names none of the three types gives OTHER. An absent key
    // leaves the type as it was, which is OTHER from the member initialiser.
    if (bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, typeName, reader)) {
        type = OTHER;
        for (std::int32_t kind : {HELD, WORN, FIXED})
            if (typeName == Symbol(attachmentTypeName(kind))) type = kind;
    }
}

const char16_t* attachmentTypeName(std::int32_t type) {
    switch (type) {
    case AccessoryAttachment::HELD: return u"held";
    case AccessoryAttachment::WORN: return u"worn";
    case AccessoryAttachment::FIXED: return u"fixed";
    default: return u"";
    }
}

void defineAccessoryAttachments() {
    destroyAttachments();
    forEachDefinition(Symbol(u"defineAccessoryAttachments"), u"animal::defineAccessoryAttachments", u"attachment",
                      [](unsigned, const bang::Dictionary& element) {
                          auto* made = new AccessoryAttachment();
                          made->read(element);
                          // When a node name comes twice, the earlier attachment is freed before
                          // insert files the later one under the same key, so the old entry does
                          // not outlive its slot.
                          if (AccessoryAttachment** old = table().findValue(made->node)) delete *old;
                          table().insert(made->node, made);
                      });
}

const AccessoryAttachment* attachment(Symbol name) { return table().find(name); }

bool hasAttachment(Symbol name) { return table().containsKey(name); }

void destroyAttachments() { table().deleteAllValues(); }

}  // namespace animal
