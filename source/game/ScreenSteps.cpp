/*
 * Small helpers the screens call. Each one skips its work when the object it needs is absent: a
 * page that is not found, no current island, no asset database or no framework.
 */
#include "game/ScreenSteps.h"

#include "audio/Library.h"
#include "bang/KorveldDatabase.h"
#include "framework/Framework.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "misc/Log.h"

namespace game {

void openPage(Symbol name) {
    if (GUI::Page* page = GUI::findPage(name)) page->open();
}

void closePage(Symbol name) {
    if (GUI::Page* page = GUI::findPage(name)) page->close();
}

island::Island* currentIsland(Symbol screen) {
    island::Island* current = island::Islands::instance().currentIsland();
    // Only this lookup logs; setIslandState and playIslandMusic rely on it and add no message of
    // their own.
    if (!current) logReportf(u"Screen %s: there is no island; the island's part is skipped", screen.text());
    return current;
}

void setIslandState(Symbol screen, std::uint32_t state) {
    if (island::Island* current = currentIsland(screen)) current->setState(state);
}

void playIslandMusic(Symbol screen) {
    if (island::Island* current = currentIsland(screen)) current->playMusic();
}

void releaseUnusedSounds() {
    if (KorveldDatabase* assets = db()) assets->soundLibrary()->unloadUnused();
}

void releaseTextures() {
    if (Framework* framework = Framework::instance()) framework->unloadTextures();
}

}  // namespace game
