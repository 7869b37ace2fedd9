#pragma once
// item::ItemBananaBoatWrecked: the wreck of the banana boat quest. The monkey
// paints it in three areas, one after the other; each area is a drawing layer
// of its own (a little in front of the wreck) that becomes opaque as its paint
// fills up, and the quest replaces the wreck once the last area is full. The
// paint is not saved.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "video/Renderable3D.h"

namespace item {

class ItemBananaBoatWreckedDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemBananaBoatWreckedDefinition(); }
};

class ItemBananaBoatWrecked : public Item {
public:
    static constexpr std::int32_t PAINT_AREA_COUNT = 3;

    // One paint area: its skeleton drawn over the wreck with the alpha of its
    // progress, sorted at the wreck's position moved forward by its z offset.
    class PaintLayer : public video::Renderable3D {
    public:
        PaintLayer(ItemBananaBoatWrecked& wreck, Symbol skeleton, float zOffset)
            : m_wreck(wreck), m_skeleton(skeleton), m_zOffset(zOffset) {}
        PaintLayer(const PaintLayer&) = delete;
        PaintLayer& operator=(const PaintLayer&) = delete;
        ~PaintLayer() override = default;
        void render3D(video::Canvas& canvas, Symbol pass) override;
        math::Vector3D position() const override;

        Symbol skeleton() const { return m_skeleton; }
        float progress() const { return m_progress; }
        void setProgress(float progress) { m_progress = progress; }

    private:
        ItemBananaBoatWrecked& m_wreck;
        Symbol m_skeleton;
        float m_zOffset;
        float m_progress = 0.0f;
    };

    explicit ItemBananaBoatWrecked(ItemBananaBoatWreckedDefinition* definition);
    ~ItemBananaBoatWrecked() override;

    // The item's entries, then the three paint layers by depth.
    void addToRenderList(video::Renderable3DList& list, const math::Vector3D& cameraPosition,
                         const math::Vector3D& viewDirection) override;

    std::int32_t currentPaintArea() const { return m_currentArea; }
    // The item's hit test made with the current area's skeleton alone.
    bool hitsPaintArea(const math::Vector2D& screenPoint);
    // Adds to the current area; a full area is kept at 1 (the overflow is not
    // carried) and the next one becomes current, the last staying current.
    void paint(float amount);
    bool isPainted() const;
    void resetPaint();
    const PaintLayer& paintLayer(std::int32_t area) const { return *m_layers[area]; }

private:
    std::unique_ptr<PaintLayer> m_layers[PAINT_AREA_COUNT];
    std::int32_t m_currentArea = 0;
};

}  // namespace item
