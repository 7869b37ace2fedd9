#include "animal/AccessoryAttachment.h"

#include "animal/AnimalText.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "container/HashTable.h"
#include "gui/FrameworkScripts.h"
#include "misc/Log.h"

namespace animal {

namespace {

using AttachmentTable = container::HashTable<Symbol, AccessoryAttachment*, container::Hash<Symbol>>;

AttachmentTable& table() {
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
    static const char16_t* const user = u"animal::defineAccessoryAttachments";
    destroyAttachments();
    bang::ScriptManager* manager = GUI::frameworkScriptManager(user);
    if (!manager) return;
    const bang::Token result = manager->runProcedure(Symbol(u"defineAccessoryAttachments"));
    if (result.type() != bang::TYPE_ARRAY) {
        logReportf(u"%s: defineAccessoryAttachments left no array; there are no attachments", user);
        return;
    }
    const bang::Array& elements = result.array();
    for (unsigned i = 0; i < elements.size(); ++i) {
        if (elements.get(i).type() != bang::TYPE_DICT) {
            logReportf(u"%s: attachment %u is not a dictionary; skipped", user, i);
            continue;
        }
        auto* made = new AccessoryAttachment();
        made->read(elements.get(i).dictionary());
        if (AccessoryAttachment** old = table().findValue(made->node)) delete *old;
        table().insert(made->node, made);
    }
}

const AccessoryAttachment* attachment(Symbol name) { return table().find(name); }

bool hasAttachment(Symbol name) { return table().containsKey(name); }

void destroyAttachments() { table().deleteAllValues(); }

}  // namespace animal
