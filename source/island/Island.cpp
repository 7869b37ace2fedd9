#include "island/Island.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "island/GameServices.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "misc/Log.h"

namespace island {

namespace {

const Symbol& islandNameKey() {
    static const Symbol key(u"name");
    return key;
}

const Symbol& islandDefinitionKey() {
    static const Symbol key(u"definition");
    return key;
}

}  // namespace

Island::Island() { m_camera.setClipFar(10000.0f); }

Island::~Island() = default;

void Island::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"island::Island::read";
    bang::lookup(dictionary, islandNameKey(), bang::TYPE_STRING, m_name, reader);
    Symbol definitionName;
    if (bang::lookup(dictionary, islandDefinitionKey(), bang::TYPE_SYMBOL, definitionName, reader)) {
        IslandDefinition* definition = Islands::instance().definition(definitionName);
        if (!definition) {
            logReportf(u"%s: there is no island definition \"%s\"", reader,
                       definitionName.text() ? definitionName.text() : u"");
            return;
        }
        m_definition = definition;
        m_camera.setPosition(definition->cameraPosition());
        m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), definition->cameraPitch());
        m_camera.setFieldOfView(definition->cameraFieldOfView());
    }
}

void Island::write(bang::Dictionary& dictionary) const {
    dictionary.insert(islandNameKey(), bang::Token(m_name));
    dictionary.insert(islandDefinitionKey(), bang::Token(m_definition ? m_definition->name() : Symbol()));
}

void Island::setState(std::uint32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == INACTIVE) deactivate();
    if (state == TASK_COMPLETE) gameServices().setTaskState(TASK_COMPLETE);
}

void Island::deactivate() {}

void Island::prepareForSave() {
    if (m_state == TASK_CHEST || m_state == TASK_PLAY || m_state == TASK_COMPLETE)
        gameServices().resetTaskToPlayingStart();
}

void Island::sortObjects() {}

}  // namespace island
