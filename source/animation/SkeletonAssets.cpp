/*
 * Connects skeletons to start-up through one object, the skeleton manager that
 * KorveldDatabase::skeletonManager creates on first request. The "skeletons" asset list is served
 * and loaded through that manager. ManagedSkeletons answers the scene's skeleton-service calls by
 * looking skeletons up in the same manager. Whichever of the two runs first is the one that
 * creates the manager.
 */
#include "animation/SkeletonAssets.h"

#include <memory>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "scene/ComponentServices.h"

animation::SkeletonManager* KorveldDatabase::skeletonManager() {
    // The manager is created once and kept in the database's member, so later calls and both
    // asset-list callbacks reach the same object; the stored pointer is cast back on return.
    if (!m_skeletonManager) m_skeletonManager = new animation::SkeletonManager(this);
    return static_cast<animation::SkeletonManager*>(m_skeletonManager);
}

namespace animation {

namespace {

class ManagedSkeletons : public game::SkeletonServices {
public:
    Skeleton* skeleton(Database* database, Symbol name) override {
        // A null database, or one that is not a KorveldDatabase, gives null instead of a skeleton.
        KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
        return assets ? assets->skeletonManager()->skeleton(name) : nullptr;
    }
    Symbol name(const Skeleton& skeleton) override { return skeleton.name(); }
    void render(Skeleton& skeleton, float time, video::Canvas& canvas) override {
        // The skeleton is posed at the given time first, because render draws whatever pose was
        // last set.
        skeleton.pose(time);
        skeleton.render(canvas);
    }
    float duration(Skeleton& skeleton) override { return skeleton.duration(); }
    bool setNodeOverride(Skeleton& skeleton, Symbol name, video::Renderable* renderable) override {
        Node* node = skeleton.node(name);
        // False tells the caller that no node has that name, and no override is set.
        if (!node) return false;
        node->setOverride(renderable);
        return true;
    }
};

}  // namespace

void registerSkeletonAssets() {
    framework::registerAssetManager(
        u"skeletons", [](KorveldDatabase& database) -> AssetManager* { return database.skeletonManager(); });
    framework::registerAssetListLoader(u"skeletons",
                                       [](KorveldDatabase& database) { database.skeletonManager()->load(); });
}

void installSkeletonServices() { game::installSkeletonServices(std::make_unique<ManagedSkeletons>()); }

}  // namespace animation
