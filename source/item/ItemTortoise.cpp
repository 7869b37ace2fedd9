/*
 * Gives a pet a shell colour. The constructor picks one of five billboard names at random, read
 * and write carry it under "carapace" after the pet's own keys, and draw2D puts that billboard on
 * the skeleton's carapace node for one drawing.
 */
#include "item/ItemTortoise.h"

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "item/ItemPicture.h"
#include "math/Random.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace item {

namespace {

const Symbol& tortoiseCarapaceKey() {
    static const Symbol key(u"carapace");
    return key;
}

}  // namespace

ItemTortoise::ItemTortoise(ItemPetDefinition* definition) : ItemPet(definition) {
    static const Symbol carapaces[5] = {Symbol(u"tortoiseCarapaceRed"), Symbol(u"tortoiseCarapaceGreen"),
                                        Symbol(u"tortoiseCarapaceBlue"), Symbol(u"tortoiseCarapaceGold"),
                                        Symbol(u"tortoiseCarapacePurple")};
    // The random value is reduced modulo the table's five entries.
    m_carapace = carapaces[math::random() % 5];
}

void ItemTortoise::read(const bang::Dictionary& dictionary) {
    ItemPet::read(dictionary);
    // A saved "carapace" symbol replaces the colour drawn in the constructor.
    bang::lookup(dictionary, tortoiseCarapaceKey(), bang::TYPE_SYMBOL, m_carapace, u"item::ItemTortoise::read");
}

void ItemTortoise::write(bang::Dictionary& dictionary) const {
    ItemPet::write(dictionary);
    // Written after the pet's keys; read takes it back after the pet's keys in the same way.
    dictionary.insert(tortoiseCarapaceKey(), bang::Token(m_carapace));
}

void ItemTortoise::draw2D(video::Canvas& canvas) {
    static const Symbol carapaceNode(u"carapace");
    pushFrame(canvas, position(), true);
    const ItemPicture picture(skeletonName(), nullptr, animationTime());
    animation::Node* shell = nullptr;
    // An animal still in its egg shows no shell, and the shell is only set when the skeleton has
    // the node.
    if (state() > IN_EGG && picture.skeleton()) {
        KorveldDatabase* database = db();
        shell = picture.skeleton()->node(carapaceNode);
        // The skeleton is shared: the shell is given again at every drawing.
        if (shell && database) shell->setOverride(database->billboard2DManager()->billboard(m_carapace));
    }
    picture.draw(canvas);
    // The override is cleared after drawing, so other items drawn with the same skeleton never
    // show this tortoise's shell.
    if (shell) shell->setOverride(nullptr);
    // Closes the frame that pushFrame opened, so the canvas is left as it was found.
    popFrame(canvas);
}

}  // namespace item
