#pragma once
// SkyBoxObject ("skyBox"): a scene object that draws a textured cube of six
// faces centred on the camera (the canvas's renderSkyBox, without depth test
// or depth writes). The faces are textures of the database's texture manager,
// which owns them.
//
// Faces, in this fixed order (the canvas relies on it): 0 "left", 1 "right",
// 2 "front", 3 "back", 4 "top", 5 "bottom". A face is null until read.
//
// Script form: the object's own keys, then "skyBox" (a dictionary): each face
// key holding a symbol sets that face to the texture of that name (a missing
// name gives the texture manager's placeholder); absent keys keep their faces.
// Writing always gives "skyBox", holding the name of every face that is set.

#include "scene/Object3D.h"

class Texture;

class SkyBoxObject : public game::Object3D {
public:
    static constexpr unsigned FACE_COUNT = 6;

    explicit SkyBoxObject(World* world);

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // "skyBox".
    Symbol className() const override;
    // The object's transform, then the canvas's sky box with the six faces.
    void prepareRender(video::Canvas& canvas) override;

    // Null for an index of 6 or more.
    Texture* face(unsigned index) const { return index < FACE_COUNT ? m_faces[index] : nullptr; }
    // Nothing for an index of 6 or more.
    void setFace(unsigned index, Texture* texture);
    Texture* const* faces() const { return m_faces; }

private:
    Texture* m_faces[FACE_COUNT] = {};
};
