#pragma once
// fishSwap::LevelDescription and fishSwap::Room: what a swap level's file
// says. The description holds the grid's size and place, the weights of the
// species and special fish new fish are drawn by, the chance and limit of
// specials, the glass colour, the pearl's place, the names of the border set,
// waves and floor, and the rooms. A room is a camera point, the mermaid's
// point, its first column and its door; it spans the columns up to the next
// room's first column.
//
// Keys (each absent key keeps its value): "background", "borderSet", "waves",
// "floor" (symbols), "floorHeight", "floorDepth", "specialsPerHundred",
// "maxSpecialsOnGrid" (numbers), "size" (two numbers), "genericWeights" and
// "specialWeights" (dictionaries of weight by fish type name), "gridPosition",
// "pearlPosition" (three numbers), "glassColor" (four numbers) and "rooms" (an
// array of ( cameraPosition: mermaidPosition: firstColumn: door: ); an
// element of another type is reported and left out).
//
// A weights name that is no fish type is reported and left out. A level keeps
// at most MAX_ROOMS rooms.

#include <memory>
#include <vector>

#include "FishSwap/source/Door.h"
#include "bang/Dictionary.h"
#include "math/Color.h"
#include "math/Size.h"
#include "math/Vector3D.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"

namespace fishSwap {

using FishWeights = minigame::WeightedTable<int>;

class Room {
public:
    Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // The keys present; "door" is shared and the door reads it anew.
    void read(const bang::Dictionary& dictionary);

    const math::Vector3D& cameraPosition() const { return m_cameraPosition; }
    const math::Vector3D& mermaidPosition() const { return m_mermaidPosition; }
    unsigned firstColumn() const { return m_firstColumn; }
    Door& door() { return m_door; }
    const Door& door() const { return m_door; }

private:
    math::Vector3D m_cameraPosition;
    math::Vector3D m_mermaidPosition;
    unsigned m_firstColumn = 0;
    bang::Dictionary m_doorSettings;
    Door m_door;
};

class LevelDescription {
public:
    static constexpr unsigned MAX_ROOMS = 64;

    LevelDescription();
    LevelDescription(const LevelDescription&) = delete;
    LevelDescription& operator=(const LevelDescription&) = delete;

    // The keys present; "background" closes the page the old name named and
    // opens the new one; "rooms" replaces the rooms.
    void read(const bang::Dictionary& dictionary);

    Symbol background() const { return m_background; }
    Symbol borderSet() const { return m_borderSet; }
    Symbol waves() const { return m_waves; }
    Symbol floor() const { return m_floor; }
    float floorHeight() const { return m_floorHeight; }
    float floorDepth() const { return m_floorDepth; }
    const Size2D& size() const { return m_size; }
    const FishWeights& genericWeights() const { return m_genericWeights; }
    const FishWeights& specialWeights() const { return m_specialWeights; }
    const math::Vector3D& gridPosition() const { return m_gridPosition; }
    const math::Vector3D& pearlPosition() const { return m_pearlPosition; }
    float specialsPerHundred() const { return m_specialsPerHundred; }
    unsigned maxSpecialsOnGrid() const { return m_maxSpecialsOnGrid; }
    const Color& glassColor() const { return m_glassColor; }
    unsigned roomCount() const { return static_cast<unsigned>(m_rooms.size()); }
    Room& room(unsigned index) { return *m_rooms[index]; }
    const Room& room(unsigned index) const { return *m_rooms[index]; }
    const std::vector<std::unique_ptr<Room>>& rooms() const { return m_rooms; }

private:
    Symbol m_background;
    Symbol m_borderSet;
    Symbol m_waves;
    Symbol m_floor;
    float m_floorHeight = 0.0f;
    float m_floorDepth = 1000.0f;
    Size2D m_size{0, 0};
    FishWeights m_genericWeights;
    FishWeights m_specialWeights;
    math::Vector3D m_gridPosition;
    math::Vector3D m_pearlPosition;
    float m_specialsPerHundred = 1.0f;
    unsigned m_maxSpecialsOnGrid = 5;
    Color m_glassColor{0.5f, 0.5f, 0.3f, 0.7f};
    std::vector<std::unique_ptr<Room>> m_rooms;
};

}  // namespace fishSwap
