#pragma once
// game::BillboardComponent ("billboard"): draws a 3D billboard, optionally
// turned to face the camera.
//
// Keys: "billboard" (dictionary: the current billboard is replaced by an empty
// Billboard3D that reads it), "faceCamera" (boolean). Writing: "class"
// billboard, "billboard" always (the billboard's own form; empty without a
// billboard), "faceCamera" only when set.

#include "scene/Component.h"

class Billboard3D;

namespace game {

class BillboardComponent : public Component {
public:
    explicit BillboardComponent(Object3D* owner);
    // Deletes the billboard.
    ~BillboardComponent() override;

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Pushes the matrix, applies the local transform (and the camera's rotation
    // when facing the camera), draws the billboard and the children, applies the
    // inverse transform and pops the matrix.
    void render(video::Canvas& canvas) override;
    // The billboard's opacity: colour alpha 1, a blend style neither additive
    // nor modulate, and an opaque texture (the base rule without a billboard).
    bool isOpaque() const override;
    // The larger of width x horizontal scale and height x vertical scale.
    float boundingRadius() const override;
    // A billboard on the same texture copying this one; faceCamera copied.
    Component* clone(Object3D* owner) const override;

    Billboard3D* billboard() const { return m_billboard; }
    // Takes ownership; the current billboard is deleted.
    void setBillboard(Billboard3D* billboard);
    bool facesCamera() const { return m_faceCamera; }
    void setFaceCamera(bool faceCamera) { m_faceCamera = faceCamera; }

private:
    Billboard3D* m_billboard = nullptr;
    bool m_faceCamera = false;
};

}  // namespace game
