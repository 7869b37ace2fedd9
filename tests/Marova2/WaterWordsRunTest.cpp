// The word game played in the real program from a new player's world map:
// the word game's button (its key comes with a new profile), level 0 on its
// level map, the guide's welcome closed, every tile clicked once per letter
// of the seed word (refused clicks do nothing, so the seed word is taken
// wherever it lies), Submit, the last display closed, the level-complete
// page's "Continue" back to the level map and its "Islands" back to the world
// map. The sand dollars the level paid, the saved level and a frame of the
// play are checked; the log holds no warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "bang/Dictionary.h"
#include "bang/Serializer.h"
#include "surface/PNGLoader.h"

namespace {

namespace fs = std::filesystem;
using program_run::clickAt;
using program_run::pixelAt;

// The tile cells of a level file's grid (rows from the bottom; a digit other
// than 0 is a tile, the level files hold no other values) as window points: cells 1.4 units apart, odd rows half a cell to the right, rows 0.866
// of that apart; 32 pixels a unit; the middle of the tiles on (280, 300).
std::vector<std::pair<int, int>> tilePoints(const std::string& levelFile) {
    // The rows of numbers after "grid:": "[ [ 1 0 1 ] [ 1 1 ] ... ]".
    const std::string text = testing_support::readFile(levelFile);
    std::vector<std::pair<double, double>> cells;
    std::size_t at = text.find("grid:");
    int depth = 0;
    unsigned x = 0, y = 0;
    for (at = at == std::string::npos ? text.size() : at + 5; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '[') {
            if (++depth == 2) x = 0;
        } else if (c == ']') {
            if (--depth == 1) ++y;
            if (depth == 0) break;
        } else if (depth == 2 && std::isdigit(static_cast<unsigned char>(c))) {
            if (c != '0') cells.emplace_back(1.4 * (x + (y % 2 ? 0.5 : 0.0)), 1.4 * 0.866 * y);
            ++x;
        }
    }
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& [cx, cy] : cells) {
        minX = std::min(minX, cx), maxX = std::max(maxX, cx), minY = std::min(minY, cy), maxY = std::max(maxY, cy);
    }
    std::vector<std::pair<int, int>> points;
    for (const auto& [cx, cy] : cells)
        points.emplace_back(static_cast<int>(std::lround(280.0 + 32.0 * (cx - (minX + maxX) / 2))),
                            static_cast<int>(std::lround(300.0 + 32.0 * (cy - (minY + maxY) / 2))));
    return points;
}

std::string point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

class WaterWordsRunTest : public program_run::ProgramRun {
protected:
    // The word game's level in the profile saved in the documents folder; -1
    // when no saved profile holds one.
    int savedLevel() const {
        for (const auto& entry : fs::directory_iterator(documents() + "/user")) {
            const std::string name = entry.path().filename().string();
            if (name == "userManager.!.bin" || name.size() < 7 || name.substr(name.size() - 6) != ".!.bin") continue;
            const bang::Token saved = bang::deserializeFile(string::fromUtf8(entry.path().string()));
            if (saved.type() != bang::TYPE_ARRAY || saved.array().size() == 0) continue;
            const int level = levelIn(saved.array().get(0), 0);
            if (level >= 0) return level;
        }
        return -1;
    }
    // The "level" of the dictionary under the key "waterWords", looked for
    // through the saved dictionaries and arrays (at most 8 deep).
    static int levelIn(const bang::Token& value, int depth) {
        if (depth > 8) return -1;
        if (value.type() == bang::TYPE_ARRAY) {
            for (unsigned i = 0; i < value.array().size(); ++i)
                if (const int level = levelIn(value.array().get(i), depth + 1); level >= 0) return level;
            return -1;
        }
        if (value.type() != bang::TYPE_DICT) return -1;
        const bang::Dictionary& dictionary = value.dictionary();
        const bang::Token* game = dictionary.lookup(Symbol(u"waterWords"));
        if (game && game->type() == bang::TYPE_DICT) {
            const bang::Token* level = game->dictionary().lookup(Symbol(u"level"));
            if (level && level->type() == bang::TYPE_NUM) return static_cast<int>(level->number());
        }
        const bang::Array keys = dictionary.keys();
        for (unsigned i = 0; i < keys.size(); ++i)
            if (const bang::Token* inner = dictionary.lookup(keys.get(i).symbol()))
                if (const int level = levelIn(*inner, depth + 1); level >= 0) return level;
        return -1;
    }
};

// The world map's word game button and its instructions' OK; level 0 on the
// level map; the level-complete page's Continue (and the swaptopus's OK in
// its place); the level map's Islands.
constexpr const char* MAP_INSTRUCTIONS_OK = "640 545";
constexpr const char* MAP_WATER_WORDS = "740 300";
constexpr const char* LEVEL_ZERO = "120 380";
constexpr const char* SUBMIT = "730 60";
constexpr const char* COMPLETE_CONTINUE = "600 65";
constexpr const char* LEVEL_MAP_ISLANDS = "680 40";
constexpr const char* DISPLAY_CLOSE = "780 580";

TEST_F(WaterWordsRunTest, ANewPlayerPlaysTheFirstWordLevelFromTheWorldMapAndBack) {
    const std::vector<std::pair<int, int>> tiles = tilePoints(data() + "/WaterWords/config/level0.!");
    ASSERT_EQ(tiles.size(), 90u);
    // Every tile once per letter of the seed word, a tap every 0.2 s: a free
    // frame between two taps even when the game runs at 10 frames a second.
    // The map's buttons take clicks once the new player's minigames are revealed.
    constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
    constexpr double SWEEP_START = 10.2 + REVEALED, TAP_GAP = 0.2;
    std::string replay = clickAt(2.0, MAP_INSTRUCTIONS_OK) + clickAt(2.2 + REVEALED, MAP_WATER_WORDS) +
                         clickAt(5.7 + REVEALED, LEVEL_ZERO) + clickAt(9.2 + REVEALED, DISPLAY_CLOSE);
    double at = SWEEP_START;
    for (int sweep = 0; sweep < 3; ++sweep)
        for (const auto& [x, y] : tiles) {
            replay += program_run::tapAt(at, point(x, y));
            at += TAP_GAP;
        }
    constexpr double OK_AFTER = program_run::LEVEL_TEXT_OK_AFTER;
    replay += clickAt(at + 0.5, SUBMIT) + clickAt(at + 1.5, DISPLAY_CLOSE) + clickAt(at + 12.0, COMPLETE_CONTINUE) +
              clickAt(at + 12.0 + OK_AFTER, COMPLETE_CONTINUE) + clickAt(at + 15.0 + OK_AFTER, LEVEL_MAP_ISLANDS);
    // The script's clock: the player made at 0.5, the map at 0.7, a frame kept
    // at 9.45 plus the reveals; the word printed as the sweep ends, the level's earnings once its
    // page is open, the sand dollars back on the world map.
    const double sweepEnd = at;
    afterPostLoad(
        "( videoCapture: ( folder: \"wordCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Reader\" ) readDictPathed startNewProfile\n"
        "  0.2 wait sandDollars println 'map' screenSwitch\n"
        "  " + std::to_string(8.7 + REVEALED) + " wait ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n" +
        std::to_string(sweepEnd + 0.2 - (9.45 + REVEALED)) + " wait currentWord println\n" +
        "  8.0 wait sandDollarsEarned println 'waterWordsComplete' pageState println\n"
        "  " + std::to_string(10.0 + OK_AFTER) + " wait screen println sandDollars println quit } spawn");
    ASSERT_EQ(run({}, replay), 0) << log();
    const std::string text = log();

    // The sand dollars before, the seed word, the level's earnings as its page
    // opened, the screen and the sand dollars back on the world map: the
    // earnings and the bonus of 50 for each letter of the words' average length.
    const std::regex printed("(\\d+)\n\"(\\w+)\"\n(\\d+)\nactive\nmap\n(\\d+)\n");
    std::smatch found;
    const std::string said = output();
    ASSERT_TRUE(std::regex_match(said, found, printed)) << said << text;
    const int before = std::stoi(found[1]), earned = std::stoi(found[3]), after = std::stoi(found[4]);
    const std::string word = found[2];
    EXPECT_EQ(word, "sea") << "the seed word";
    EXPECT_GT(earned, 0);
    EXPECT_EQ(after - before, earned + 50 * static_cast<int>(word.size()));
    EXPECT_EQ(savedLevel(), 1) << "the player goes on to the next level";

    // The log from the world map on: no warning, placeholder or missing name.
    const std::size_t map = text.find("Enter screen: map");
    ASSERT_NE(map, std::string::npos) << text;
    const std::string onTheWay = text.substr(map);
    for (const char* fault : {"WARNING", "ASSERT", "Error", "placeholder", "not found", "no procedure", "does not exist",
                              "failed to find", "has no text"})
        EXPECT_EQ(onTheWay.find(fault), std::string::npos) << fault << "\n" << onTheWay;
    for (const char* step : {"Enter screen: gameMap", "Enter screen: game\n"})
        EXPECT_NE(onTheWay.find(step), std::string::npos) << step;

    // The frame kept during play: bubbles at three tiles (beside the letter in
    // their middle), the dark sea in the gaps between neighbouring tiles.
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(data() + "/wordCapture")) frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty());
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), picture)) << frames.back();
    const auto isBubble = [](program_run::Pixel p) { return p.b > 180 && p.g > 120 && p.r > 60 && p.b > p.r + 40; };
    const auto isSea = [](program_run::Pixel p) { return p.b > p.r + 30 && p.b < 160 && p.g < 130; };
    // Tiles of even rows away from the right edge: (0, 0), (2, 2), (6, 4).
    for (const unsigned tile : {0u, 20u, 42u}) {
        const auto& [x, y] = tiles[tile];
        const program_run::Pixel bubble = pixelAt(picture, static_cast<unsigned>(x + 10), static_cast<unsigned>(y - 10));
        EXPECT_TRUE(isBubble(bubble)) << tile << ": " << bubble.r << " " << bubble.g << " " << bubble.b;
        // The middle of the tile, its right neighbour and the one above both
        // (an even row's upper neighbours lie half a cell to the right).
        const auto& right = tiles[tile + 1];
        const auto& above = tiles[tile + 9];
        const unsigned gapX = static_cast<unsigned>((x + right.first + above.first) / 3);
        const unsigned gapY = static_cast<unsigned>((y + right.second + above.second) / 3);
        const program_run::Pixel gap = pixelAt(picture, gapX, gapY);
        EXPECT_TRUE(isSea(gap)) << tile << ": " << gap.r << " " << gap.g << " " << gap.b;
    }
}

}  // namespace
