/*
 * Runs one island: a doubly linked list of objects kept in depth order from far to near, the
 * definition's area and a path graph over it, the interaction manager, lighting, backdrop, 3D
 * scene and camera. read builds the island from its definition and restores the saved items.
 * setState drives the moves between the shop, play, task-chest and task-complete modes. update
 * advances the objects, view and scripts each frame, then purges the objects marked for removal
 * and applies lighting. render draws the backdrop, then the ground layer, then the shadow, main
 * and foreground passes of the rest, and then the mode's overlay. Objects enter through
 * insertObject and leave through removeObject or the detach calls, which keep the item counts,
 * path graph and interaction manager in step.
 */
#include "island/Island.h"

#include "animal/Animal.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "error/ErrorReport.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "gui/PageManager.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Area.h"
#include "island/Background.h"
#include "island/GameServices.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Lighting.h"
#include "island/Object.h"
#include "island/WorldPath.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "math/Segment.h"
#include "misc/Log.h"
#include "screen/ScreenManager.h"
#include "sceneItems/Scene3DItem.h"
#include "video/Canvas.h"

namespace island {

namespace {

// read and write share these keys, so a written island reads back under the same names.
const Symbol& islandNameKey() {
    static const Symbol key(u"name");
    return key;
}
const Symbol& islandDefinitionKey() {
    static const Symbol key(u"definition");
    return key;
}
const Symbol& islandObjectsKey() {
    static const Symbol key(u"objects");
    return key;
}
const Symbol& islandLightingKey() {
    static const Symbol key(u"lighting");
    return key;
}
const Symbol& islandBackgroundKey() {
    static const Symbol key(u"background");
    return key;
}

// Without a framework the backdrop is posed at time 0.
float runningTime() { return Framework::exists() ? Framework::instance()->time() : 0.0f; }

// The first animal from the object on towards the near end.
animal::Animal* animalFrom(Object* object) {
    for (; object; object = object->next())
        if (animal::Animal* animal = object->asAnimal()) return animal;
    return nullptr;
}

// The first item from the object on, towards the near end or the far end.
item::Item* itemFrom(Object* object, bool nearer) {
    for (; object; object = nearer ? object->next() : object->previous())
        if (item::Item* item = object->asItem()) return item;
    return nullptr;
}

}  // namespace

// The island starts with constant lighting and the empty backdrop, so render, write and bounds
// work before any read.
Island::Island()
    : m_interactionManager(std::make_unique<interaction::InteractionManager>(*this)),
      m_lighting(std::make_unique<LightingConstant>()),
      m_background(std::make_unique<BackgroundEmpty>()) {
    m_camera.setClipFar(10000.0f);
    // The interaction manager listens to screen changes for the island's whole life.
    screen::ScreenManager::instance()->addListener(m_interactionManager.get());
}

Island::~Island() {
    // The listener is removed before the manager is destroyed, so the screen manager never keeps a
    // pointer to a freed manager.
    screen::ScreenManager::instance()->removeListener(m_interactionManager.get());
    m_interactionManager.reset();
    // The head moves on before each object is unlinked and deleted, so the walk never reads a
    // freed object.
    while (Object* object = m_objects) {
        m_objects = object->next();
        object->unlink();
        delete object;
    }
    // The chest came from the game services, so it goes back to them rather than being deleted
    // here.
    if (m_taskChest) gameServices().deleteTaskChest(m_taskChest);
}

// ---- the saved form ---------------------------------------------------------------------------

void Island::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"island::Island::read";
    bang::lookup(dictionary, islandNameKey(), bang::TYPE_STRING, m_name, reader);
    Symbol definitionName;
    // An unknown definition is logged and read stops there: no objects are restored, the saved
    // lighting and backdrop are not applied, and the view bounds stay as they were.
    if (bang::lookup(dictionary, islandDefinitionKey(), bang::TYPE_SYMBOL, definitionName, reader)) {
        IslandDefinition* definition = Islands::instance().definition(definitionName);
        if (!definition) {
            logReportf(u"%s: there is no island definition \"%s\"", reader,
                       definitionName.text() ? definitionName.text() : u"");
            return;
        }
        m_definition = definition;
        // The scene is cleared first, so reading again does not stack a second copy of the
        // definition's scene.
        m_scene.clear();
        m_scene.read(definition->sceneDescription());
        m_area.reset(definition->createArea(this));
        // The path graph restarts from the area alone; each restored item adds its attach lines as
        // insertObject runs.
        m_pathNodes.assign(1, m_area.get());
        m_camera.setPosition(definition->cameraPosition());
        m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), definition->cameraPitch());
        m_camera.setFieldOfView(definition->cameraFieldOfView());
        // The definition's backdrop and lighting come first; the saved ones read further down
        // replace them.
        m_background = Background::parseBackground(definition->backgroundDescription());
        m_lighting = Lighting::parseLighting(definition->lightingDescription());
    }
    static const Symbol typeKey(u"type");
    static const Symbol itemType(u"item");
    bang::Array objects;
    if (bang::lookup(dictionary, islandObjectsKey(), bang::TYPE_ARRAY, objects, reader)) {
        // Only dictionary elements of type "item" count. Other types are skipped and lost, while
        // items of unknown kind, or whose restore fails, are kept verbatim for write.
        for (unsigned i = 0; i < objects.size(); ++i) {
            const bang::Token& element = objects.get(i);
            if (element.type() != bang::TYPE_DICT) continue;
            Symbol type;
            if (!bang::lookup(element.dictionary(), typeKey, bang::TYPE_SYMBOL, type, reader) || type != itemType)
                continue;
            // The player's item stays in the island until the data knows its kind again.
            const bang::Token* kind = element.dictionary().lookup(islandDefinitionKey());
            // A missing or non-symbol kind gives the empty symbol, which then goes to the
            // definition lookup.
            const Symbol kindName = kind && kind->type() == bang::TYPE_SYMBOL ? kind->symbol() : Symbol();
            item::Item* item = item::ItemDatabase::instance().definition(kindName)
                                   ? item::Item::restore(element.dictionary())
                                   : nullptr;
            if (item) {
                insertObject(item);
                continue;
            }
            logReportf(u"%s: a saved item of the island \"%s\" names no known item definition ('%s'); it is kept "
                       u"as saved",
                       reader, m_name.text(), kindName.toNonNullString().text());
            m_keptItems.push_back(element.dictionary());
        }
    }
    bang::Dictionary description;
    if (bang::lookup(dictionary, islandLightingKey(), bang::TYPE_DICT, description, reader))
        m_lighting = Lighting::parseLighting(description);
    if (bang::lookup(dictionary, islandBackgroundKey(), bang::TYPE_DICT, description, reader))
        m_background = Background::parseBackground(description);
    // The pan limits come from whichever backdrop is in use after all overrides; the empty one
    // gives a zero rectangle.
    m_viewController.setBounds(m_background->bounds());
}

void Island::write(bang::Dictionary& dictionary) const {
    dictionary.insert(islandNameKey(), bang::Token(m_name));
    // With no definition an empty symbol is written.
    dictionary.insert(islandDefinitionKey(), bang::Token(m_definition ? m_definition->name() : Symbol()));
    // Objects that are not saved, such as effects, are skipped, and kept items are appended after
    // the live ones, so an island of only unsaved objects still writes an empty array.
    if (m_objects || !m_keptItems.empty()) {
        bang::Array objects;
        for (const Object* object = m_objects; object; object = object->next()) {
            if (!object->isSaved()) continue;
            bang::Dictionary saved;
            object->write(saved);
            objects.append(bang::Token(saved));
        }
        for (const bang::Dictionary& kept : m_keptItems) objects.append(bang::Token(kept));
        dictionary.insert(islandObjectsKey(), bang::Token(objects));
    }
    // Lighting and backdrop are always written, so on reading they replace the definition's.
    bang::Dictionary lighting;
    m_lighting->write(lighting);
    dictionary.insert(islandLightingKey(), bang::Token(lighting));
    bang::Dictionary background;
    m_background->write(background);
    dictionary.insert(islandBackgroundKey(), bang::Token(background));
}

// ---- state --------------------------------------------------------------------------------------

void Island::setState(std::uint32_t state) {
    // Setting the current state again does nothing: the state time keeps running and the chest
    // stays.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Every change of state gives back the old chest; only TASK_CHEST makes a new one.
    if (m_taskChest) {
        gameServices().deleteTaskChest(m_taskChest);
        m_taskChest = nullptr;
    }
    switch (state) {
    case INACTIVE:
        deactivate();
        break;
    case SHOP:
        animal::AnimalDatabase::instance().removeAnimals(*this);
        for (Object* object = m_objects; object; object = object->next()) object->onShopMode();
        m_viewController.reset();
        break;
    case PLAY:
    case TASK_PLAY: {
        // Paths are rebuilt before animals spawn. Items wholly off screen are marked and purged
        // before onPlayMode, so removed items get no play call. The director is chosen last, from
        // the state already set.
        rebuildPaths();
        animal::AnimalDatabase::instance().spawnAnimals(*this);
        // What lies wholly outside the window goes; without a window (0 by 0)
        // nothing is outside it.
        const Size2D window = framework::videoServices().windowSize();
        if (window.w > 0 && window.h > 0)
            for (item::Item* item = firstItem(); item; item = nextItem(item))
                if (!item->isMarkedForRemoval() && !item->isOnScreen()) item->markForRemoval();
        purge();
        for (Object* object = m_objects; object; object = object->next()) object->onPlayMode();
        chooseDirector();
        break;
    }
    case ANIMALS_REMOVED:
        animal::AnimalDatabase::instance().removeAnimals(*this);
        break;
    case TASK_CHEST:
        m_taskChest = gameServices().createTaskChest();
        animal::AnimalDatabase::instance().spawnAnimals(*this);
        for (Object* object = m_objects; object; object = object->next()) object->onPlayMode();
        break;
    case TASK_COMPLETE:
        // The island's TASK_COMPLETE value is handed over as the task's state.
        gameServices().setTaskState(TASK_COMPLETE);
        break;
    default:
        break;
    }
}

void Island::chooseDirector() {
    Symbol name(u"default");
    const CurrentTask task = gameServices().currentTask();
    // The task's own director is used only for an unflagged task of this island's definition, with
    // both the task's state and the island's in TASK_PLAY; otherwise "default".
    if (task.exists && task.flag == 0 && m_definition && task.island == m_definition->name() &&
        task.state == TASK_PLAY && m_state == TASK_PLAY)
        name = task.director;
    m_interactionManager->setDirector(name);
}

void Island::deactivate() {
    m_interactionManager->clear();
    dropAllAccessories();
}

void Island::prepareForSave() {
    // A bought item still following the cursor is neither paid nor placed.
    declinePlacement();
    // What an object puts on the island joins the list: gather them first.
    std::vector<Object*> objects;
    // onSave may insert objects, so the list is copied first and new objects are neither visited
    // nor walked into.
    for (Object* object = m_objects; object; object = object->next()) objects.push_back(object);
    for (Object* object : objects) object->onSave(*this);
    // What the animals carry is put down first: the task's reset then finds
    // the items it brought among the island's, carried or not.
    dropAllAccessories();
    // Only the task states rewind the task; PLAY and SHOP leave the progression alone.
    if (m_state == TASK_CHEST || m_state == TASK_PLAY || m_state == TASK_COMPLETE)
        gameServices().resetTaskToPlayingStart();
}

void Island::dropAllAccessories() {
    // A dropped item is inserted into the current island: gather the animals first.
    std::vector<animal::Animal*> animals;
    for (animal::Animal* animal = firstAnimal(); animal; animal = nextAnimal(animal)) animals.push_back(animal);
    for (animal::Animal* animal : animals) animal->dropAllAccessories();
}

void Island::broadcastNewGame() {
    for (Object* object = m_objects; object; object = object->next()) object->onNewGame();
}

void Island::playMusic() {
    if (m_definition) audio::MusicManager::instance()->play(m_definition->name(), true, 1.0f);
}

// ---- the frame ----------------------------------------------------------------------------------

void Island::update(float dt) {
    static const Symbol itemManager(u"itemManager");
    GameServices& services = gameServices();
    // While paused nothing runs: not the state time, the view, the purge, the scripts or the
    // lighting.
    if (services.isPaused()) return;
    // The soundscape is kept playing unless a modal page is open.
    if (m_definition && !(GUI::PageManager::exists() && GUI::PageManager::instance()->isModalPageOpen()))
        audio::SoundscapeManager::instance()->play(m_definition->soundscape());
    m_stateTime += dt;

    switch (m_state) {
    case TASK_CHEST:
        if (m_taskChest) {
            services.updateTaskChest(m_taskChest, dt);
            // An opened chest switches to the "task" screen; the scene still animates under the
            // chest.
            if (services.isTaskChestFinished(m_taskChest)) screen::ScreenManager::instance()->switchTo(Symbol(u"task"));
        }
        m_scene.update(dt);
        break;
    case PLAY:
    case ANIMALS_REMOVED:
    case TASK_PLAY:
    case TASK_COMPLETE:
        // Completion is checked only while the island and the current task are both in TASK_PLAY.
        if (m_state == TASK_PLAY && services.currentTask().state == TASK_PLAY) services.checkTaskCompletion();
        for (Object* object = m_objects; object; object = object->next()) object->update(dt);
        m_interactionManager->update(dt);
        m_scene.update(dt);
        if (services.isScreenSaver()) screensaverTravel();
        break;
    default:
        break;
    }

    // The view advances in every state, but the camera, zoom and cursor picks need a definition;
    // the zoom is kept for the backdrop in render.
    m_viewController.advance(dt);
    if (m_definition) {
        m_zoom = m_viewController.apply(m_camera, m_definition->cameraFieldOfView());
        const math::Segment ray = m_camera.mouseSegment();
        // The ground point is picked from the cursor ray first, and the surface pick takes it as
        // its input.
        m_cursorGroundPoint = m_definition->groundPick(ray);
        m_cursorSurfacePoint = m_definition->surfacePick(ray, m_cursorGroundPoint);
    }
    // The purge runs after all updates, so objects marked this frame are gone before the item
    // scripts and lighting see the list.
    purge();
    // The item kinds' scripts take one step each.
    if (Database* database = Database::defaultDatabase())
        if (bang::ScriptManager* items = database->scriptManagers()->find(itemManager))
            items->update(1, 0.0f);
    if (m_state == SHOP) services.updateShop(dt);
    applyLighting();
    updateOverlaps();
}

void Island::screensaverTravel() {
    // With two accessible islands and 31 seconds in the current state, the screen saver travels
    // on; with one island it never does.
    if (gameServices().accessibleIslandCount() > 1 && m_stateTime > 30.0f)
        screen::ScreenManager::instance()->switchTo(Symbol(u"screensaverTravel"));
}

void Island::applyLighting() {
    for (Object* object = m_objects; object; object = object->next())
        object->setTint(m_lighting->objectColor(object->position(), *this));
    for (unsigned i = 0; i < m_scene.itemCount(); ++i) {
        video::Scene3DItem* sceneItem = m_scene.item(i);
        const Color color = m_lighting->sceneColor(sceneItem->position(), *this);
        sceneItem->setLightColor(color.m_r, color.m_g, color.m_b, color.m_a);
    }
}

bool Island::isDrawn(Object& object) const {
    animal::Animal* animal = object.asAnimal();
    // Only animals can be hidden: in the shop, or while on an attach line. Every other object is
    // always drawn.
    if (!animal) return true;
    return m_state != SHOP && !animal->isOnAttachLine();
}

void Island::render(video::Canvas& canvas) {
    static const Symbol shadow(u"shadow");
    static const Symbol foreground(u"foreground");
    static const Symbol groundTag(u"ground");
    static const Symbol defaultTag(u"default");
    // The list is sorted every frame because objects move between frames.
    sortObjects();

    // The backdrop, centred in the window, panned and zoomed with the view.
    const Size2D window = framework::videoServices().windowSize();
    // The backdrop uses its own matrix, centred and then panned and zoomed, and is drawn before
    // any object so everything covers it.
    canvas.pushMatrix();
    canvas.translateXY(window.w * 0.5f, window.h * 0.5f);
    canvas.translateVector2D(m_camera.projectionOffset());
    canvas.scale(m_zoom, m_zoom, 1.0f);
    m_background->render(canvas, runningTime(), *m_lighting);
    canvas.popMatrix();

    canvas.setViewCamera(&m_camera);
    const math::Vector3D eye = m_camera.position();
    const math::Vector3D view = m_camera.forward();
    // Ground-layer objects and the scene's "ground" items are drawn and cleared first, so they lie
    // under every other object.
    for (Object* object = m_objects; object; object = object->next())
        if (object->isGroundLayer() && isDrawn(*object)) object->addToRenderList(m_renderList, eye, view);
    m_scene.render(m_renderList, m_camera, groundTag);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());

    for (Object* object = m_objects; object; object = object->next())
        if (!object->isGroundLayer() && isDrawn(*object)) object->addToRenderList(m_renderList, eye, view);
    m_scene.render(m_renderList, m_camera, defaultTag);
    // The shadow, main and foreground passes reuse one list, and only the last pass clears it.
    video::RenderList::renderAll(m_renderList, canvas, shadow);
    video::RenderList::renderAll(m_renderList, canvas, Symbol::empty());
    video::RenderList::renderAllAndClear(m_renderList, canvas, foreground);
    canvas.clearViewCamera();

    if (m_state == SHOP) {
        gameServices().drawShop(canvas);
    } else if (m_state == TASK_CHEST) {
        if (m_taskChest) gameServices().drawTaskChest(m_taskChest, canvas);
    } else if (m_state == TASK_PLAY && screen::ScreenManager::instance()->currentName() == Symbol(u"task")) {
        m_interactionManager->draw(canvas);
    }
}

bool Island::handleEvent(const framework::Event& event) {
    // The shop takes every event. Otherwise only PLAY and TASK_PLAY pass events, and only kinds up
    // to MOUSE_BUTTON_HELD in the enum's order reach the director.
    if (m_state == SHOP) return gameServices().shopHandleEvent(event);
    if (m_state != PLAY && m_state != TASK_PLAY) return false;
    if (event.kind() > framework::Event::MOUSE_BUTTON_HELD) return false;
    interaction::Director* director = m_interactionManager->director();
    return director && director->handleInput(event);
}

// ---- objects ------------------------------------------------------------------------------------

float Island::depthOf(const Object& object) const {
    // The signed distance along the view direction: with the camera at the origin facing (0,0,1),
    // an object at (3,0,5) has depth 5, and one behind the camera has a negative depth.
    return (object.position() - m_camera.position()).dot(m_camera.forward());
}

// Nearer objects sink towards the tail, so the list runs far to near: depths 2 and 5 swap to 5 and
// 2.
void Island::sortObjects() {
    // Neighbours out of order swap until a pass moves nothing; equal depths
    // never swap. Each pass that moves something puts at least one pair in
    // order, so the passes end.
    bool moved = true;
    while (moved) {
        moved = false;
        Object* a = m_objects;
        while (a && a->next()) {
            Object* b = a->next();
            if (depthOf(*a) < depthOf(*b)) {
                // The head pointer follows when the first object moves down.
                if (a == m_objects) m_objects = b;
                a->unlink();
                // After a swap, a stays current and is compared with its new neighbour, so a near
                // object sinks several places in one pass.
                a->insertAfter(b);
                moved = true;
            } else {
                a = b;
            }
        }
    }
}

void Island::insertObject(Object* object) {
    if (!object) return;
    // The hooks, area occupancy, item count and paths are set up before linking, and onInsert runs
    // only once the object is in place.
    object->onAdd();
    if (animal::Animal* animal = object->asAnimal())
        if (m_area) m_area->addOccupant(animal);
    if (item::Item* item = object->asItem()) {
        incrementItemCount(item->definitionName());
        addItemPaths(*item);
    }
    if (animal::Animal* animal = object->asAnimal()) m_animals.push_back(animal);
    const float depth = depthOf(*object);
    if (!m_objects) {
        m_objects = object;
    } else if (depthOf(*m_objects) < depth) {
        object->insertBefore(m_objects);
        m_objects = object;
    } else {
        Object* p = m_objects;
        while (p->next() && !(depthOf(*p->next()) < depth)) p = p->next();
        object->insertAfter(p);
    }
    object->onInsert();
}

// Clears the head and the three remembered objects when they match, so none of them points at an
// object that has left the list.
void Island::takeOut(Object* object) {
    if (animal::Animal* animal = object->asAnimal()) std::erase(m_animals, animal);
    if (object == m_objects) m_objects = object->next();
    if (object == m_pendingPlacement) m_pendingPlacement = nullptr;
    if (object == m_draggedObject) m_draggedObject = nullptr;
    if (object == m_newlyPlaced) m_newlyPlaced = nullptr;
    object->unlink();
}

// The object is deleted here: items first drop their count, interaction uses, paths and handles,
// and then it is unlinked.
void Island::removeObject(Object* object) {
    if (!object) return;
    if (animal::Animal* animal = object->asAnimal())
        if (WorldPathNode* node = animal->currentNode()) node->removeOccupant(animal);
    if (item::Item* item = object->asItem()) {
        decrementItemCount(item->definitionName());
        m_interactionManager->objectRemoved(object);
        removeItemPaths(*item);
        // Whatever still means to use the item finds it gone.
        item->clearHandles();
    }
    object->onRemove();
    takeOut(object);
    delete object;
}

// Unlike removeObject, the item is not deleted and the caller keeps it; the interaction manager
// learns of it only after it is unlinked.
void Island::detachObject(item::Item* item) {
    if (!item) return;
    decrementItemCount(item->definitionName());
    item->onRemove();
    takeOut(item);
    m_interactionManager->objectRemoved(item);
    removeItemPaths(*item);
}

void Island::detachObjectFor(item::Item* item, Object* holder) {
    if (!item) return;
    decrementItemCount(item->definitionName());
    item->onRemove();
    takeOut(item);
    // The interaction manager is told who now holds the item, not just that it left.
    m_interactionManager->objectTaken(item, holder);
    removeItemPaths(*item);
}

void Island::purge() {
    Object* object = m_objects;
    while (object) {
        // The next object is saved first because removeObject deletes the current one.
        Object* next = object->next();
        if (object->isMarkedForRemoval()) removeObject(object);
        object = next;
    }
}

Object* Island::lastObject() const {
    Object* object = m_objects;
    while (object && object->next()) object = object->next();
    return object;
}

animal::Animal* Island::firstAnimal() const { return animalFrom(m_objects); }

animal::Animal* Island::nextAnimal(const Object* after) const { return animalFrom(after ? after->next() : nullptr); }

// A single match is returned as is. When two or more match, the first in list order (the farthest)
// is chosen. A chosen animal already marked for removal gives null.
animal::Animal* Island::animalNamed(Symbol definitionName) const {
    // The animals are few and the objects many: the list is walked only to
    // tell which of two animals of the name comes first.
    animal::Animal* named = nullptr;
    for (animal::Animal* animal : m_animals) {
        if (animal->definition()->name() != definitionName) continue;
        if (named) {
            named = nullptr;
            for (animal::Animal* first = firstAnimal(); first; first = nextAnimal(first))
                if (first->definition()->name() == definitionName) {
                    named = first;
                    break;
                }
            break;
        }
        named = animal;
    }
    return named && !named->isMarkedForRemoval() ? named : nullptr;
}

item::Item* Island::firstItem() const { return itemFrom(m_objects, true); }

item::Item* Island::nextItem(const Object* after) const { return itemFrom(after ? after->next() : nullptr, true); }

item::Item* Island::lastItem() const { return itemFrom(lastObject(), false); }

item::Item* Island::previousItem(const Object* before) const {
    return itemFrom(before ? before->previous() : nullptr, false);
}

item::Item* Island::firstItemNamed(Symbol definitionName) const {
    for (item::Item* item = firstItem(); item; item = nextItem(item))
        if (!item->isMarkedForRemoval() && item->definitionName() == definitionName) return item;
    return nullptr;
}

void Island::itemsNamed(Symbol definitionName, std::vector<item::Item*>& items) const {
    items.clear();
    for (item::Item* item = firstItem(); item; item = nextItem(item))
        if (!item->isMarkedForRemoval() && item->definitionName() == definitionName) items.push_back(item);
}

std::int32_t Island::itemCount(Symbol definitionName) const {
    // A name never counted reads as 0.
    const std::int32_t* count = m_itemCounts.findValue(definitionName);
    return count ? *count : 0;
}

void Island::incrementItemCount(Symbol definitionName) {
    m_itemCounts.insert(definitionName, itemCount(definitionName) + 1);
}

void Island::decrementItemCount(Symbol definitionName) {
    std::int32_t* count = m_itemCounts.findValue(definitionName);
    // A count never goes below zero: decrementing an absent or zero count only warns.
    if (!count || *count == 0) {
        error::warning(u"source/island/Island.cpp", __LINE__, "island::Island::decrementItemCount",
                       u"Unable to decrement item count: " + definitionName.toString(), false);
        return;
    }
    --*count;
}

// ---- the shop's slots ---------------------------------------------------------------------------

void Island::placeObject(Object* object) {
    // The pending pointer is set before insertion, so placement hooks already see it.
    m_pendingPlacement = object;
    insertObject(object);
}

void Island::acceptPlacement() {
    m_pendingPlacement = nullptr;
    // The graph is rebuilt once placement is accepted; until then the item's lines come only from
    // insertObject.
    rebuildPaths();
}

void Island::declinePlacement() {
    if (!m_pendingPlacement) return;
    item::Item* item = m_pendingPlacement->asItem();
    BetaLog::instance()->addEvent(Symbol(u"Decline item placement"),
                                  bang::Token(item ? item->definitionName() : Symbol()));
    // Declining deletes the item, after logging its definition name.
    removeObject(m_pendingPlacement);
    m_pendingPlacement = nullptr;
}

void Island::removeDraggedObject() {
    if (!m_draggedObject) return;
    removeObject(m_draggedObject);
    m_draggedObject = nullptr;
}

// ---- the path graph -----------------------------------------------------------------------------

void Island::rebuildPaths() {
    // Marks and every link are dropped, and the graph is rebuilt from the area and each item's
    // attach lines in list order.
    if (m_area) m_area->clearMarks();
    for (WorldPathNode* node : m_pathNodes) clearLinks(*node);
    m_pathNodes.clear();
    if (m_area) m_pathNodes.push_back(m_area.get());
    for (item::Item* item = firstItem(); item; item = nextItem(item)) addItemPaths(*item);
}

void Island::addItemPaths(item::Item& item) {
    for (unsigned i = 0; i < item.attachLineCount(); ++i) addPathNode(item.attachLine(i));
    if (m_area) m_area->markItem(item);
}

void Island::removeItemPaths(item::Item& item) {
    for (unsigned i = 0; i < item.attachLineCount(); ++i) removePathNode(item.attachLine(i));
    if (m_area) m_area->unmarkItem(item);
}

void Island::addPathNode(WorldPathNode* node) {
    if (!node) return;
    // Each new node is linked both ways to every node already in the graph except area-to-area
    // pairs, so the graph stays fully connected.
    for (WorldPathNode* other : m_pathNodes) {
        if (node->kind() == WorldPathNode::AREA && other->kind() == WorldPathNode::AREA) continue;
        connect(*node, *other);
        connect(*other, *node);
    }
    m_pathNodes.push_back(node);
}

void Island::removePathNode(WorldPathNode* node) {
    if (!node) return;
    // Each neighbour's link back to the node is removed before the node's own links are cleared.
    for (WorldPathLink* link : node->links()) disconnect(*link->to, *node);
    clearLinks(*node);
    for (std::size_t i = 0; i < m_pathNodes.size(); ++i) {
        if (m_pathNodes[i] != node) continue;
        // The last node fills the gap, so the node list's order is not kept.
        m_pathNodes[i] = m_pathNodes.back();
        m_pathNodes.pop_back();
        break;
    }
    // Only attach lines are reported, so the interaction manager can drop uses of the line.
    if (item::AttachLine* line = node->asAttachLine()) m_interactionManager->attachLineRemoved(line);
}

void Island::pathNodeChanged(item::AttachLine* line) { m_interactionManager->attachLineOccupied(line); }

}  // namespace island
