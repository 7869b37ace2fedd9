#pragma once
// What the board tests share: a level stand-in that records the board's
// scripts and popped pieces and answers its questions with set values, and a
// board with its grid laid out from rows of characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/Grid.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Random.h"

namespace cascade_testing {

using cascade::Address;

class RecordingHost : public cascade::BoardHost {
public:
    struct Script {
        std::string procedure;
        bang::Dictionary arguments;
        bool runNow;

        float number(const char16_t* key) const {
            float value = -1.0f;
            bang::lookup(arguments, Symbol(key), bang::TYPE_NUM, value);
            return value;
        }
    };

    void startScript(Symbol procedure, const bang::Dictionary& arguments, bool runNow) override {
        scripts.push_back({procedure.toString().toUtf8(), arguments, runNow});
    }
    math::Vector2D projectToScreen(const math::Vector3D& point) override {
        return math::Vector2D(400.0f + 10.0f * point.x, 300.0f + 10.0f * point.y);
    }
    void piecePopped(const cascade::Piece& piece) override { popped.push_back(piece.colour); }
    bool hasPirateTower() const override { return pirateTower; }
    bool refillsPieces() const override { return refills && !colours.empty(); }
    int randomColour(math::Random& generator) override {
        return colours[static_cast<std::size_t>(generator.nextInt(0, static_cast<int>(colours.size()) - 1))];
    }
    bool includesGoldSandDollars() const override { return gold; }
    bool hasPickupTable() const override { return pickupTable; }
    int choosePickupType(bool big) override {
        pickupAsks.push_back(big);
        return big ? bigKind : smallKind;
    }
    float pickupFrequency() const override { return frequency; }
    int maxPickups() const override { return mostPickups; }
    void activatePowerup(int column, int row) override { activated.push_back(Address{column, row}); }
    void addScore(int points) override { score += points; }
    void runScriptAtScreenPoint(Symbol procedure, const math::Vector3D& point) override {
        screenScripts.push_back(procedure.toString().toUtf8());
    }

    // The scripts of the procedure, in order.
    std::vector<Script> named(const std::string& procedure) const {
        std::vector<Script> found;
        for (const Script& script : scripts)
            if (script.procedure == procedure) found.push_back(script);
        return found;
    }

    std::vector<Script> scripts;
    std::vector<int> popped;
    std::vector<bool> pickupAsks;
    bool pirateTower = false;
    bool refills = true;
    std::vector<int> colours{0, 1, 2, 3, 4};
    bool gold = false;
    bool pickupTable = false;
    int smallKind = 1;
    int bigKind = 2;
    float frequency = 0.0f;
    int mostPickups = 0;
    std::vector<Address> activated;
    int score = 0;
    std::vector<std::string> screenScripts;
};

// A board and its grid. `layout` takes rows from the top down, one character a
// cell: a digit is a resting piece of that colour, '.' an empty cell, '#' a hole.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cascade::engineOptions() = cascade::EngineOptions();
        math::seedRandom(1);
    }
    void TearDown() override { cascade::engineOptions() = cascade::EngineOptions(); }

    void layout(const std::vector<std::string>& rows) {
        const int height = static_cast<int>(rows.size());
        const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
        grid.resize(width, height);
        board.rebuild(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const char c = rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
                cascade::Piece& piece = board.piece(x, y);
                if (c == '#') grid.cell(x, y).flags = cascade::CELL_HOLE;
                if (c < '0' || c > '9') continue;
                piece.setColour(c - '0');
                piece.setPickupKind(0);
                piece.setState(cascade::Piece::RESTING);
            }
    }
    // Every source flag of the top row.
    void sourcesOnTop() {
        for (int x = 0; x < grid.width(); ++x) grid.cell(x, grid.height() - 1).flags |= cascade::CELL_SOURCE;
    }
    // Runs board updates of the step until the board is stable (at most `limit`).
    int settle(float step = 0.033f, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            board.update(step);
            if (board.isStable() && !board.anyMoving()) return i + 1;
        }
        return limit;
    }
    // The board as rows from the top: colour digits, '.' for empty, 'p' popping.
    std::vector<std::string> rows() const {
        std::vector<std::string> result;
        for (int y = board.height() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < board.width(); ++x) {
                const cascade::Piece& piece = board.piece(x, y);
                row += piece.state == cascade::Piece::EMPTY     ? '.'
                       : piece.state == cascade::Piece::POPPING ? 'p'
                                                                : static_cast<char>('0' + piece.colour);
            }
            result.push_back(row);
        }
        return result;
    }

    RecordingHost host;
    cascade::Grid grid;
    cascade::Board board{host, grid};
};

// The neighbour whose swap with the cell makes a line somewhere; none when no swap does.
inline Address partnerOf(cascade::Board& board, const Address& cell) {
    if (cell.isNone()) return Address();
    for (int d = 0; d < cascade::Board::DIRECTIONS; ++d) {
        const Address n = board.neighbour(cell.x, cell.y, d);
        if (n.isNone() || !board.piece(cell).canMove() || !board.piece(n).canMove()) continue;
        board.piece(cell).swapContents(board.piece(n));
        const bool lines = board.findMatches(false) > 0;
        board.piece(cell).swapContents(board.piece(n));
        if (lines) return n;
    }
    return Address();
}

}  // namespace cascade_testing
