// The board's matching rules: finding and popping lines, the line a colour
// would complete, and the hint's move.

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Random.h"

namespace cascade {

namespace {

// Seconds a matched piece pops.
constexpr float MATCH_POP_DELAY = 0.3f;

}  // namespace

// Walks from the cell, not counted itself, until the edge, a piece not matching the colour, or
// `most` pieces; collected needs room for `most`. Example: red at (1,0), (2,0), (3,0) seen from
// (0,0) in direction 1 gives 3.
int Board::countLine(int column, int row, int direction, int colour, Address* collected, int most) const {
    int count = 0;
    Address at{column, row};
    while (count < most) {
        at = neighbour(at.x, at.y, direction);
        if (at.isNone() || !piece(at.x, at.y).matchesColour(colour)) break;
        if (collected) collected[count] = at;
        ++count;
    }
    return count;
}

bool Board::completesLine(int column, int row, int colour) const {
    // Two more pieces of the colour along an axis make a line; no need to count further.
    for (int axis = 0; axis < 3; ++axis) {
        const int one = countLine(column, row, axis, colour, nullptr, 2);
        // Each direction is paired with its opposite d + 3, which is counted only up to what is
        // missing; one match on each side gives 1 + 1 = 2. The cell's own piece is never read.
        if (one == 2 || one + countLine(column, row, axis + 3, colour, nullptr, 2 - one) == 2) return true;
    }
    return false;
}

bool Board::wouldMatch(int colour, int column, int row) const { return completesLine(column, row, colour); }

void Board::emitMatch(const Address& start, const Address* collected, int count) {
    static const Symbol MATCH(u"match");
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    static const Symbol COUNT(u"count");
    static const Symbol CASCADE(u"cascade");
    static const Symbol COLOR_NAME(u"colorName");
    static const Symbol COLOR_VALUE(u"colorValue");

    Piece& first = piece(start.x, start.y);
    const int colour = first.colour;
    setStable(false);
    math::Vector3D sum = first.position;
    // The colour was read before popping; count holds only the collected pieces, so a line of
    // three reports 2 while the centre averages all three.
    first.pop(Piece::POPPED_BY_MATCH, MATCH_POP_DELAY, m_host);
    for (int i = 0; i < count; ++i) {
        Piece& p = piece(collected[i].x, collected[i].y);
        sum += p.position;
        p.pop(Piece::POPPED_BY_MATCH, MATCH_POP_DELAY, m_host);
    }
    sum *= 1.0f / static_cast<float>(count + 1);
    const math::Vector2D screen = m_host.projectToScreen(sum);

    const Color value = colourValue(colour);
    bang::Array rgba;
    rgba.append(bang::Token(value.m_r));
    rgba.append(bang::Token(value.m_g));
    rgba.append(bang::Token(value.m_b));
    rgba.append(bang::Token(value.m_a));
    bang::Dictionary arguments;
    arguments.insert(X, bang::Token(screen.x));
    arguments.insert(Y, bang::Token(screen.y));
    arguments.insert(COUNT, bang::Token(static_cast<float>(count)));
    arguments.insert(CASCADE, bang::Token(static_cast<float>(m_cascadeDepth)));
    arguments.insert(COLOR_NAME, bang::Token(colourName(colour)));
    arguments.insert(COLOR_VALUE, bang::Token(rgba));
    m_host.startScript(MATCH, arguments, false);
}

int Board::findMatches(bool pop) {
    int matches = 0;
    Address collected[LONGEST_SEARCH];
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            for (int d = 0; d < DIRECTIONS; ++d) {
                // The start piece may have become special by an earlier line.
                const Piece& start = piece(x, y);
                // Breaking skips every remaining direction of this cell.
                if (!start.isMatchable()) break;
                const int count = countLine(x, y, d, start.colour, collected, LONGEST_SEARCH);
                if (count + 1 < 3) continue;
                // Without popping nothing marks a line as found: it counts from
                // the end the scan reaches first.
                const Address& far = collected[count - 1];
                // Example: the line (0,0), (1,0), (2,0) is counted from (0,0) in direction 1 and
                // skipped from (2,0) in direction 4, because (0,0) came earlier.
                if (!pop && (far.y < y || (far.y == y && far.x < x))) continue;
                // A line is skipped when none of its pieces rests, as when it was popped from its
                // other end; a crossing line through a popped start still counts if any of its
                // pieces rests.
                bool isNew = start.state == Piece::RESTING;
                for (int i = 0; i < count && !isNew; ++i)
                    if (piece(collected[i].x, collected[i].y).state == Piece::RESTING) isNew = true;
                if (!isNew) continue;

                ++matches;
                m_grid.cell(x, y).highlight = 1.0f;
                for (int i = 0; i < count; ++i) m_grid.cell(collected[i].x, collected[i].y).highlight = 1.0f;
                if (!pop) continue;
                const math::Vector3D before = piece(x, y).position;
                math::Vector3D centre = before;
                for (int i = 0; i < count; ++i) centre += piece(collected[i].x, collected[i].y).position;
                // Averaged before emitMatch runs, and used as the starting position of a special
                // made from this line.
                centre *= 1.0f / static_cast<float>(count + 1);
                emitMatch(Address{x, y}, collected, count);

                // A line of four or more at cascade depth 0 turns its start piece back to resting
                // at the line's centre, sliding to its cell; five or more asks for the big kinds.
                if (count + 1 > 3 && m_cascadeDepth == 0 && m_host.hasPickupTable()) {
                    Piece& made = piece(x, y);
                    made.position = centre;
                    made.target = cellCentre(x, y);
                    made.setState(Piece::RESTING);
                    made.encased = false;
                    made.setPickupKind(m_host.choosePickupType(count + 1 > 4));
                    unfreezeNeighbours(x, y);
                    m_turnsSincePickup = 0;
                }
            }
    return matches;
}

Address Board::findMove() {
    if (m_width <= 0 || m_height <= 0) return Address();
    // Columns wrap from a random start: with width 5 and first 2 they run 2, 3, 4, 0, 1.
    const int first = math::random() % m_width;
    for (int i = 0; i < m_width; ++i) {
        const int x = (first + i) % m_width;
        for (int y = 0; y < m_height; ++y) {
            if (m_grid.isHole(x, y) || !piece(x, y).canMove()) continue;
            for (int d = 0; d < DIRECTIONS; ++d) {
                const Address n = neighbour(x, y, d);
                if (n.isNone() || m_grid.isHole(n.x, n.y)) continue;
                Piece& partner = piece(n.x, n.y);
                if (!partner.canMove() || partner.pickupKind != PICKUP_NORMAL) continue;
                Piece& candidate = piece(x, y);
                // A trial swap, undone before returning: it tests whether the partner's piece,
                // moved into (x, y), completes a line there, and then gives the partner's cell.
                candidate.swapContents(partner);
                const bool makesLine = completesLine(x, y, candidate.colour);
                candidate.swapContents(partner);
                if (makesLine) return n;
            }
        }
    }
    return Address();
}

}  // namespace cascade
