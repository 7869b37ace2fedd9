#pragma once
// animal::Accessory: an item that an animal carries, held in a hand, worn or
// fixed to it. The record owns the item while it is attached: deleting the
// record deletes the item unless the item was released first.

#include <cstdint>

#include "misc/Symbol.h"

namespace item {
class Item;
}
namespace video {
class Canvas;
}

namespace animal {

class Animal;
struct AccessoryAttachment;

class Accessory {
public:
    // The kinds, the types of the attachments.
    enum Kind : std::int32_t { HELD = 0, WORN = 1, FIXED = 2 };

    // Tells the item that the animal picked it up.
    Accessory(Animal& animal, item::Item* item, std::int32_t kind);
    // Deletes the item unless it was released.
    ~Accessory();
    Accessory(const Accessory&) = delete;
    Accessory& operator=(const Accessory&) = delete;

    Animal& animal() const { return m_animal; }
    // Null once released.
    item::Item* item() const { return m_item; }
    std::int32_t kind() const { return m_kind; }
    // "heldItem" for a held item, else the item definition's
    // "accessoryAttachment".
    Symbol attachmentName() const;
    // The attachment of that name; null when the table lacks it.
    const AccessoryAttachment* attachment() const;

    void update(float dt);
    // The item in the main pass.
    void render(video::Canvas& canvas);
    void renderShadow(video::Canvas& canvas);
    // Tells the item that the animal dropped it and hands it out.
    item::Item* release();
    // Releases the item and puts it on the current island (deletes it when
    // there is none).
    void dropOnIsland();

private:
    Animal& m_animal;
    item::Item* m_item;
    std::int32_t m_kind;
};

}  // namespace animal
