// The content of the data folder, in process as the game loads it: every
// script file loads with the interpreter's error output on and every minigame
// level (and the microgame's) is read, begun and played for ten seconds
// without a miss; no name is defined twice in one kind; every skeleton loads
// with the pictures its nodes name; the names that data gives to data
// resolve; merge conflict markers are refused before the build. Each check
// also fails on a small fixture that shows its fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Marova2/ContentFixture.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/BuiltinArguments.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/Serializer.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "game/TestScreen.h"
#include "gui/PageManager.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "minigame/MinigameEngine.h"
#include "platform/Process.h"
#include "support/LogProblems.h"
#include "support/TestSupport.h"
#include "text/FontFactory.h"

namespace content_testing {
namespace {

namespace fs = std::filesystem;
using testing_support::CaptureStream;

// Data nests a few levels deep; a walk stops far below the stack's limit.
constexpr unsigned MAX_WALK_DEPTH = 64;

// Ten seconds of game time at the fixed frame step.
constexpr unsigned TEN_SECONDS = 303;

std::string utf8(Symbol name) { return name.toNonNullString().toUtf8(); }
std::string dataPath(const std::string& relative) { return testing_support::sourcePath("data") + "/" + relative; }

std::vector<std::string> filesUnder(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && path.size() > suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The lines of the interpreter's error output ("error: ..." and the reports
// it prints under "ScriptManager:").
std::vector<std::string> errorLines(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        if (line.rfind("error:", 0) == 0 || line.rfind("ScriptManager:", 0) == 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// ---- data files as values ------------------------------------------------------------------

// The shapes' list defines each shape with a call; here the call keeps the
// shape's dictionary instead.
std::vector<bang::Token>& keptShapes() {
    static std::vector<bang::Token> shapes;
    return shapes;
}

void builtin_contentKeepShape(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "content_testing::keepShape");
    bang::Dictionary shape;
    if (arguments.popDictionary(u"shape", shape)) keptShapes().push_back(bang::Token(shape));
}

// What the code leaves, run in a manager of its own with the core builtins
// only; code that defines shapes gives the array of their dictionaries.
bang::Token isolatedValue(const bang::Array& code) {
    bang::ScriptManager scripts(nullptr, Symbol(u"content"));
    scripts.system().insert(Symbol(u"defineShape"), bang::Token(&builtin_contentKeepShape));
    keptShapes().clear();
    const bang::Token value = scripts.runLoadedFile(scripts.spawnUnnamed(code));
    if (keptShapes().empty()) return value;
    bang::Array shapes;
    for (const bang::Token& shape : keptShapes()) shapes.append(shape);
    keptShapes().clear();
    return bang::Token(shapes);
}

// The value a data file leaves (isolatedValue).
bang::Token fileValue(const std::string& path) { return isolatedValue(bang::load(string::fromUtf8(path))); }

// The dictionary the script text gives; empty (and false) when it gives none.
bool dictionaryOf(const std::string& text, bang::Dictionary& out) {
    const bang::Token value = isolatedValue(bang::Parser::translate(string::fromUtf8(text), String(u"fixture.!")));
    if (value.type() != bang::TYPE_DICT) return false;
    out = value.dictionary();
    return true;
}

// The names a list defines: each dictionary's "name", or the name before each
// dictionary (the billboards' form).
std::vector<Symbol> listedNames(const bang::Token& list) {
    static const Symbol NAME(u"name");
    std::vector<Symbol> names;
    if (list.type() != bang::TYPE_ARRAY) return names;
    const bang::Array& elements = list.array();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() == bang::TYPE_DICT) {
            if (const bang::Token* name = element.dictionary().lookupTyped(NAME, bang::TYPE_SYMBOL))
                names.push_back(name->symbol());
        } else if (element.type() == bang::TYPE_SYMBOL && i + 1 < elements.size() &&
                   elements.get(i + 1).type() == bang::TYPE_DICT) {
            names.push_back(element.symbol());
        }
    }
    return names;
}

// The names that come more than once, sorted.
std::vector<std::string> namesDefinedTwice(const std::vector<Symbol>& names) {
    std::map<std::string, unsigned> counts;
    for (Symbol name : names) ++counts[utf8(name)];
    std::vector<std::string> twice;
    for (const auto& [name, count] : counts)
        if (count > 1) twice.push_back(name + " (" + std::to_string(count) + " times)");
    return twice;
}

// ---- names that data gives to data ---------------------------------------------------------

enum Kind { SKELETON, TEXTURE, BILLBOARD, SOUND, MUSIC, SOUNDSCAPE, PARTICLE_SYSTEM, FONT, ITEM, ISLAND, PAGE, KINDS };
const char* const KIND_NAMES[KINDS] = {"skeleton", "texture",         "billboard", "sound",  "music", "soundscape",
                                       "particle system", "font", "item", "island", "page"};

struct KeyKind {
    const char16_t* key;
    Kind kind;
};
// The keys whose values name an asset, and the kind each names; besides
// these, a key that begins with "skeleton" or ends with "Skeleton" names
// skeletons (a dictionary under such a key names one with each value).
const KeyKind ASSET_KEYS[] = {{u"texture", TEXTURE},       {u"billboard", BILLBOARD},
                              {u"sound", SOUND},           {u"music", MUSIC},
                              {u"soundscape", SOUNDSCAPE}, {u"particleSystem", PARTICLE_SYSTEM},
                              {u"font", FONT}};
// The keys of the islands, the shop's inventories, the tasks and the screens
// (an island's object of the type 'item' names its item by "definition").
const KeyKind STORY_KEYS[] = {{u"item", ITEM},   {u"unlockItems", ITEM}, {u"island", ISLAND},
                              {u"openPages", PAGE}, {u"allowPages", PAGE}};

class KnownNames {
public:
    void add(Kind kind, Symbol name) { m_names[kind].insert(utf8(name)); }
    void add(Kind kind, const std::vector<Symbol>& names) {
        for (Symbol name : names) add(kind, name);
    }
    bool has(Kind kind, const std::string& name) const { return m_names[kind].count(name) != 0; }

private:
    std::set<std::string> m_names[KINDS];
};

class NameWalk {
public:
    NameWalk(const KnownNames& known, bool story, std::vector<std::string>& misses)
        : m_known(known), m_story(story), m_misses(misses) {}

    // Every name under the value, `where` naming the value in the reports.
    void walk(const bang::Token& value, const std::string& where) {
        m_where = where;
        visit(value, 0);
    }

private:
    bool kindOf(Symbol key, Kind& kind) const {
        const std::u16string text = key.toNonNullString().text();
        static const std::u16string SKELETON_PREFIX = u"skeleton", SKELETON_SUFFIX = u"Skeleton";
        if (text.rfind(SKELETON_PREFIX, 0) == 0 ||
            (text.size() > SKELETON_SUFFIX.size() &&
             text.compare(text.size() - SKELETON_SUFFIX.size(), SKELETON_SUFFIX.size(), SKELETON_SUFFIX) == 0)) {
            kind = SKELETON;
            return true;
        }
        for (const KeyKind& entry : ASSET_KEYS)
            if (text == entry.key) return (kind = entry.kind), true;
        if (m_story)
            for (const KeyKind& entry : STORY_KEYS)
                if (text == entry.key) return (kind = entry.kind), true;
        return false;
    }
    void check(Kind kind, Symbol key, const bang::Token& value) {
        std::string name;
        if (value.type() == bang::TYPE_SYMBOL) name = utf8(value.symbol());
        else if (value.type() == bang::TYPE_STRING) name = value.string().toUtf8();
        if (name.empty() || m_known.has(kind, name)) return;
        m_misses.push_back(m_where + ": \"" + utf8(key) + "\" names the " + KIND_NAMES[kind] + " '" + name +
                           "', which data/ lacks");
    }
    void visit(const bang::Token& value, unsigned depth) {
        if (depth > MAX_WALK_DEPTH) return;
        if (value.type() == bang::TYPE_ARRAY && !value.isExecutable()) {
            const bang::Array& elements = value.array();
            for (unsigned i = 0; i < elements.size(); ++i) visit(elements.get(i), depth + 1);
            return;
        }
        if (value.type() != bang::TYPE_DICT) return;
        const bang::Dictionary& dictionary = value.dictionary();
        static const Symbol TYPE(u"type"), ITEM_TYPE(u"item"), DEFINITION(u"definition");
        const bang::Token* type = dictionary.lookupTyped(TYPE, bang::TYPE_SYMBOL);
        if (m_story && type && type->symbol() == ITEM_TYPE)
            if (const bang::Token* definition = dictionary.lookup(DEFINITION)) check(ITEM, DEFINITION, *definition);
        static const Symbol petLevelsKey(u"levels");
        const bool pet = visitPetTables(dictionary);
        for (const auto& entry : dictionary) {
            // A pet's levels name its tables and their actions, not skeletons.
            if (pet && entry.m_key == petLevelsKey) continue;
            Kind kind;
            if (kindOf(entry.m_key, kind)) {
                const bang::Token& named = entry.m_value;
                if (named.type() == bang::TYPE_ARRAY && !named.isExecutable()) {
                    for (unsigned i = 0; i < named.array().size(); ++i) check(kind, entry.m_key, named.array().get(i));
                } else if (named.type() == bang::TYPE_DICT && kind == SKELETON) {
                    for (const auto& inner : named.dictionary()) check(kind, inner.m_key, inner.m_value);
                } else {
                    check(kind, entry.m_key, named);
                }
            }
            visit(entry.m_value, depth + 1);
        }
    }

    // A pet's kind: its "skeletons" are tables of actions, each naming a
    // skeleton; its levels name one of the tables ("skeletonTable") and, in
    // their behaviours, actions of that table ("skeleton"). Whether the
    // dictionary is one.
    bool visitPetTables(const bang::Dictionary& kind) {
        static const Symbol tablesKey(u"skeletons"), levelsKey(u"levels"), tableKey(u"skeletonTable"), actionKey(u"skeleton");
        const bang::Token* tables = kind.lookupTyped(tablesKey, bang::TYPE_DICT);
        const bang::Token* levels = kind.lookupTyped(levelsKey, bang::TYPE_ARRAY);
        if (!tables || !levels) return false;
        for (const auto& table : tables->dictionary())
            if (table.m_value.type() == bang::TYPE_DICT)
                for (const auto& action : table.m_value.dictionary()) check(SKELETON, action.m_key, action.m_value);
        for (unsigned i = 0; i < levels->array().size(); ++i) {
            const bang::Token& level = levels->array().get(i);
            if (level.type() != bang::TYPE_DICT) continue;
            const bang::Token* name = level.dictionary().lookupTyped(tableKey, bang::TYPE_SYMBOL);
            const bang::Token* table = name ? tables->dictionary().lookupTyped(name->symbol(), bang::TYPE_DICT) : nullptr;
            if (!table) {
                m_misses.push_back(m_where + ": a pet's level names no table of its \"skeletons\"");
                continue;
            }
            for (const auto& behaviors : level.dictionary()) {
                if (behaviors.m_value.type() != bang::TYPE_ARRAY) continue;
                for (unsigned j = 0; j < behaviors.m_value.array().size(); ++j) {
                    const bang::Token& behavior = behaviors.m_value.array().get(j);
                    const bang::Token* action =
                        behavior.type() == bang::TYPE_DICT ? behavior.dictionary().lookupTyped(actionKey, bang::TYPE_SYMBOL)
                                                           : nullptr;
                    if (action && !table->dictionary().lookup(action->symbol()))
                        m_misses.push_back(m_where + ": a pet's \"" + utf8(behaviors.m_key) + "\" plays '" +
                                           utf8(action->symbol()) + "', which its table lacks");
                }
            }
        }
        return true;
    }

    const KnownNames& m_known;
    bool m_story;
    std::vector<std::string>& m_misses;
    std::string m_where;
};

// What the attach lines of the items name that no kind of animal has an
// action for.
std::vector<std::string> lineActionsLacking(const std::vector<const item::ItemDefinition*>& items,
                                            const std::vector<const animal::AnimalDefinition*>& animals) {
    item::SupportedLineBehaviors taken;
    for (const animal::AnimalDefinition* animal : animals)
        for (const auto& entry : animal->lineBehaviors()) taken.insert(entry.m_key, true);
    std::vector<std::string> lacking;
    for (const item::ItemDefinition* kind : items) {
        for (unsigned i = 0; i < kind->attachLineCount(); ++i) {
            const item::AttachLineDefinition& line = kind->attachLine(i);
            std::vector<Symbol> names;
            line.unsupportedBehaviors(taken, names);
            for (Symbol name : names)
                lacking.push_back("the item '" + utf8(kind->name()) + "', line '" + utf8(line.name()) + "' names '" +
                                  utf8(name) + "', which no animal has an action for");
        }
    }
    return lacking;
}

// The definitions of the databases.
std::vector<const item::ItemDefinition*> itemDefinitions() {
    std::vector<Symbol> names;
    item::ItemDatabase::instance().definitionNames(names);
    std::vector<const item::ItemDefinition*> definitions;
    for (Symbol name : names) definitions.push_back(item::ItemDatabase::instance().definition(name));
    return definitions;
}
std::vector<const animal::AnimalDefinition*> animalDefinitions() {
    std::vector<const animal::AnimalDefinition*> definitions;
    for (Symbol name : animal::AnimalDatabase::instance().definitionNames())
        definitions.push_back(animal::AnimalDatabase::instance().definition(name));
    return definitions;
}

// ---- the checks on small fixtures ----------------------------------------------------------

TEST(ContentCheckTest, EachCheckFindsTheFaultOfItsFixture) {
    testing_support::TempDir folder;

    // A script library with the left-overs of a merge: loaded with the error
    // output on, its markers are undefined names.
    const std::string library = folder.file("scripts.!");
    ASSERT_TRUE(testing_support::writeFile(library, "(\n    a: { 1 }\n<<<<<<< HEAD\n    b: { 2 }\n=======\n"
                                                    "    c: { 3 }\n>>>>>>> other\n)\n"));
    {
        const bool saved = bang::Interpreter::errorOutputEnabled;
        bang::Interpreter::errorOutputEnabled = true;
        CaptureStream output(CaptureStream::Output);
        bang::ScriptManager scripts(nullptr, Symbol(u"markers"));
        scripts.loadScriptLibrary(string::fromUtf8(library));
        const std::string text = output.text();
        bang::Interpreter::errorOutputEnabled = saved;
        EXPECT_FALSE(errorLines(text).empty()) << text;
    }

    // A texture defined twice, a billboard list's names, a sound list without.
    const std::string textures = folder.file("textures.!");
    ASSERT_TRUE(testing_support::writeFile(
        textures, "[ ( name: 'dot' file: \"a.png\" ) ( name: 'flag' file: \"b.png\" ) ( name: 'dot' file: \"c.png\" ) ]"));
    EXPECT_EQ(namesDefinedTwice(listedNames(fileValue(textures))), std::vector<std::string>{"dot (2 times)"});
    const std::string billboards = folder.file("billboards.!");
    ASSERT_TRUE(testing_support::writeFile(billboards, "[ 'a' ( texture: 'dot' ) 'b' ( texture: 'dot' ) 'a' ( ) ]"));
    EXPECT_EQ(namesDefinedTwice(listedNames(fileValue(billboards))), std::vector<std::string>{"a (2 times)"});
    const std::string shapes = folder.file("shapes.!");
    ASSERT_TRUE(testing_support::writeFile(shapes, "( name: 'bar' ) defineShape ( name: 'bar' ) defineShape"));
    EXPECT_EQ(namesDefinedTwice(listedNames(fileValue(shapes))), std::vector<std::string>{"bar (2 times)"});

    // A level naming a skeleton, a texture inside an inline billboard and a
    // sound that the known names lack; story keys only where asked for.
    KnownNames known;
    known.add(SKELETON, Symbol(u"towerIdle"));
    known.add(TEXTURE, Symbol(u"dot"));
    const std::string level = folder.file("level.!");
    ASSERT_TRUE(testing_support::writeFile(
        level, "( towers: [ ( idleSkeleton: 'towerIdle' hitSkeleton: 'towerHitt' ) ]\n"
               "  glow: ( billboard: ( texture: 'dot' ) ) spark: ( billboard: ( texture: 'dott' ) )\n"
               "  skeletons: ( win: 'towerIdle' lose: 'towerLose' ) item: 'coconut' )"));
    std::vector<std::string> misses;
    NameWalk(known, false, misses).walk(fileValue(level), "level.!");
    std::sort(misses.begin(), misses.end());
    EXPECT_EQ(misses, (std::vector<std::string>{
                          "level.!: \"hitSkeleton\" names the skeleton 'towerHitt', which data/ lacks",
                          "level.!: \"lose\" names the skeleton 'towerLose', which data/ lacks",
                          "level.!: \"texture\" names the texture 'dott', which data/ lacks"}));
    misses.clear();
    NameWalk(known, true, misses).walk(fileValue(level), "level.!");
    EXPECT_EQ(misses.size(), 4u) << joined(misses);

    // An attach line naming a posture that no animal has an action for.
    item::ItemDefinition tree;
    bang::Dictionary treeKeys;
    ASSERT_TRUE(dictionaryOf("( name: 'tree' attachLines: [ ( name: 'trunk' stillBehaviors: [ 'cling' 'sit' ] "
                             "moveBehaviors: [ 'walk' ] ) ] )",
                             treeKeys));
    tree.read(treeKeys);
    animal::AnimalDefinition climber, crawler;
    bang::Dictionary climberKeys, crawlerKeys;
    ASSERT_TRUE(dictionaryOf("( name: 'monkey' actions: ( default: ( ) walk: ( ) sit: ( ) ) )", climberKeys));
    ASSERT_TRUE(dictionaryOf("( name: 'crab' actions: ( default: ( ) walk: ( ) ) )", crawlerKeys));
    climber.read(climberKeys);
    crawler.read(crawlerKeys);
    EXPECT_EQ(lineActionsLacking({&tree}, {&climber, &crawler}),
              std::vector<std::string>{"the item 'tree', line 'trunk' names 'cling', which no animal has an action for"});
}

TEST(ContentCheckTest, MergeConflictMarkersAreRefusedBeforeTheBuild) {
    // The parlour's scripts as a merge once left them: the three marker lines
    // back where they stood, in a copy outside any repository.
    const std::string source = dataPath("IceCreamParlour/config/scripts.!");
    std::vector<std::string> lines;
    {
        const std::string text = testing_support::readFile(source);
        ASSERT_FALSE(text.empty());
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    const std::size_t challenge = std::find(lines.begin(), lines.end(),
                                            "    % ---- the scoop-stacking challenge (level2.!) ----") - lines.begin();
    const std::size_t cues = std::find(lines.begin(), lines.end(),
                                       "    % ---- the cues: each takes the argument dictionary with the screen position ----") -
                             lines.begin();
    ASSERT_LT(challenge, cues);
    ASSERT_LT(cues, lines.size());
    std::size_t closing = lines.size();
    while (closing > cues && lines[closing - 1] != ")") --closing;
    ASSERT_GT(closing, cues);
    lines.insert(lines.begin() + static_cast<long>(closing) - 1, ">>>>>>> parlour-data");
    lines.insert(lines.begin() + static_cast<long>(cues), "=======");
    lines.insert(lines.begin() + static_cast<long>(challenge), "<<<<<<< HEAD");
    testing_support::TempDir tree;
    fs::create_directories(tree.file("data/IceCreamParlour/config"));
    std::string merged;
    for (const std::string& line : lines) merged += line + "\n";
    ASSERT_TRUE(testing_support::writeFile(tree.file("data/IceCreamParlour/config/scripts.!"), merged));
    ASSERT_TRUE(testing_support::writeFile(tree.file("notes.md"), "Title\n=====\n  =======\n==========\n"));

    const std::string tool = testing_support::sourcePath("tools/check-conflict-markers");
    std::string output;
    int status = -1;
    {
        CaptureStream errors;
        ASSERT_TRUE(platform::runCommand(tool, {tool, tree.path()}, output, status));
        const std::string reported = errors.text();
        EXPECT_EQ(status, 1) << reported;
        EXPECT_EQ(testing_support::countOf(reported, "conflict marker: data/IceCreamParlour/config/scripts.!:"), 3u)
            << reported;
        EXPECT_EQ(reported.find("notes.md"), std::string::npos) << reported;
    }
    // The clone itself holds none.
    {
        CaptureStream errors;
        ASSERT_TRUE(platform::runCommand(tool, {tool, testing_support::sourcePath("")}, output, status));
        EXPECT_EQ(status, 0) << errors.text();
    }
}

// ---- the data folder -----------------------------------------------------------------------

// The asset lists of config/ and the kind each defines.
struct AssetList {
    const char* file;
    Kind kind;
};
const AssetList ASSET_LISTS[] = {{"config/textures.!", TEXTURE},     {"config/billboards.!", BILLBOARD},
                                  {"config/sounds.!", SOUND},         {"config/particleSystems.!", PARTICLE_SYSTEM},
                                  {"config/fonts.!", FONT},           {"config/shapes.!", KINDS},
                                  {"config/music.!", MUSIC},          {"config/soundscapes.!", SOUNDSCAPE}};

// The seven script libraries the program loads, in its order.
const char* const SCRIPT_LIBRARIES[] = {"config/preludeScripts.!", "config/korveldPreludeScripts.!",
                                        "config/scripts.!",        "config/islandScripts.!",
                                        "config/buttonScripts.!",  "config/pageScripts.!",
                                        "config/pageElements.!"};

// The global procedures whose values define the game's items, animals,
// islands, tasks and 2D characters.
const char16_t* const DEFINING_PROCEDURES[] = {u"defineItems",         u"defineAnimals",      u"defineIslands",
                                               u"defineProgression",   u"defineCharacter2Ds",
                                               u"defineAccessoryAttachments"};

// Each engine's definitions, run by its initialisation.
const char16_t* const ENGINE_PROCEDURES[] = {u"defineMinigameObjects", u"defineMinigameCharacter2Ds",
                                             u"defineTutorial", u"defineStrings"};

class ContentTest : public ContentFixture {
protected:
    // Every name of a kind that data/ defines: the asset lists, the skeleton
    // index, the items, the islands and the pages loaded so far.
    KnownNames knownNames() {
        KnownNames known;
        for (const AssetList& list : ASSET_LISTS)
            if (list.kind != KINDS) known.add(list.kind, listedNames(fileValue(dataPath(list.file))));
        // Every texture is a billboard of its own name too.
        known.add(BILLBOARD, listedNames(fileValue(dataPath("config/textures.!"))));
        // The skeletons are read from their files, named in the index or not.
        container::Vector<Symbol> skeletons;
        db()->skeletonManager()->names(skeletons, String());
        for (Symbol name : skeletons) known.add(SKELETON, name);
        for (const std::string& file : filesUnder(dataPath("config/skeletons"), ".bin"))
            known.add(SKELETON, Symbol(string::fromUtf8(fs::path(file).stem().string()).text()));
        std::vector<Symbol> items;
        item::ItemDatabase::instance().definitionNames(items);
        known.add(ITEM, items);
        known.add(ISLAND, listedNames(app->scriptManager().runProcedure(Symbol(u"defineIslands"))));
        addLoadedPages(known);
        return known;
    }
    static void addLoadedPages(KnownNames& known) {
        for (Symbol page : GUI::PageManager::instance()->pageOrder()) known.add(PAGE, page);
    }
};

TEST_F(ContentTest, NoNameIsDefinedTwiceInOneKind) {
    for (const AssetList& list : ASSET_LISTS)
        EXPECT_EQ(namesDefinedTwice(listedNames(fileValue(dataPath(list.file)))), std::vector<std::string>())
            << list.file;
    // The skeleton index lists each name once.
    container::Vector<Symbol> skeletons;
    db()->skeletonManager()->names(skeletons, String());
    EXPECT_EQ(namesDefinedTwice(std::vector<Symbol>(skeletons.begin(), skeletons.end())), std::vector<std::string>());
    // The items, animals, islands and tasks the procedures define.
    const struct {
        const char16_t* procedure;
        const char16_t* list;   // the key of the list in the value, when it is a dictionary
    } definitions[] = {{u"defineItems", nullptr},
                       {u"defineAnimals", nullptr},
                       {u"defineIslands", nullptr},
                       {u"defineProgression", u"tasks"}};
    for (const auto& definition : definitions) {
        bang::Token value = app->scriptManager().runProcedure(Symbol(definition.procedure));
        if (definition.list && value.type() == bang::TYPE_DICT) {
            const bang::Token* list = value.dictionary().lookup(Symbol(definition.list));
            value = list ? *list : bang::Token();
        }
        const std::vector<Symbol> names = listedNames(value);
        EXPECT_FALSE(names.empty()) << String(definition.procedure).toUtf8();
        EXPECT_EQ(namesDefinedTwice(names), std::vector<std::string>()) << String(definition.procedure).toUtf8();
    }
    // A global procedure of one library is not defined again by another.
    std::vector<Symbol> globals;
    for (const char* library : SCRIPT_LIBRARIES) {
        const bang::Token value = fileValue(dataPath(library));
        ASSERT_EQ(value.type(), bang::TYPE_DICT) << library;
        for (const auto& entry : value.dictionary()) globals.push_back(entry.m_key);
    }
    EXPECT_EQ(namesDefinedTwice(globals), std::vector<std::string>());
}

TEST_F(ContentTest, EverySkeletonLoadsWithThePicturesItsNodesName) {
    const std::string folder = dataPath("config/skeletons");
    animation::SkeletonManager* skeletons = db()->skeletonManager();
    std::set<std::string> files;
    CaptureStream log;
    for (const std::string& path : filesUnder(folder, ".bin")) {
        const std::string name = fs::path(path).stem().string();
        if (name == "index") continue;
        files.insert(name);
        skeletons->skeleton(Symbol(string::fromUtf8(name).text()));
    }
    const std::string text = log.text();
    EXPECT_GT(files.size(), 500u);
    EXPECT_EQ(testing_support::problemLines(text), std::vector<std::string>()) << text;
    // Every name of the index has its file.
    container::Vector<Symbol> indexed;
    skeletons->names(indexed, String());
    for (Symbol name : indexed) EXPECT_EQ(files.count(utf8(name)), 1u) << utf8(name) << " has no file";
}

TEST_F(ContentTest, TheNamesDataGivesToDataResolve) {
    const KnownNames known = knownNames();
    std::vector<std::string> misses;
    // The asset lists name textures, sounds and skeletons.
    for (const AssetList& list : ASSET_LISTS) NameWalk(known, false, misses).walk(fileValue(dataPath(list.file)), list.file);
    // The game's definitions name assets, and items and islands in its
    // islands, shop inventories and tasks.
    for (const char16_t* procedure : DEFINING_PROCEDURES)
        NameWalk(known, true, misses).walk(app->scriptManager().runProcedure(Symbol(procedure)),
                                           String(procedure).toUtf8());
    NameWalk(known, true, misses).walk(app->scriptManager().runProcedure(Symbol(u"loadGameData")), "loadGameData");
    std::sort(misses.begin(), misses.end());
    EXPECT_EQ(misses, std::vector<std::string>()) << joined(misses);

    // The attach lines name only actions that the animals using them have.
    EXPECT_EQ(lineActionsLacking(itemDefinitions(), animalDefinitions()), std::vector<std::string>());
}

// The whole load with the interpreter's error output on (to standard output,
// kept here), and the plays made after it.
class ContentLoadTest : public ContentTest {
protected:
    void SetUp() override {
        m_savedErrorOutput = bang::Interpreter::errorOutputEnabled;
        bang::Interpreter::errorOutputEnabled = true;
        output = std::make_unique<CaptureStream>(CaptureStream::Output);
        ContentTest::SetUp();
    }
    void TearDown() override {
        const std::string text = output ? output->text() : std::string();
        bang::Interpreter::errorOutputEnabled = m_savedErrorOutput;
        if (HasFailure()) std::fputs(text.c_str(), stdout);
        ContentTest::TearDown();
    }

    // Ten seconds of play, a frame drawn now and then.
    void play() {
        for (unsigned i = 0; i < TEN_SECONDS; ++i) {
            app->update(0.033f);
            if (i % 10 == 0) app->render();
        }
    }

    std::unique_ptr<CaptureStream> output;

private:
    bool m_savedErrorOutput = false;
};

TEST_F(ContentLoadTest, EveryScriptFileLoadsAndEveryLevelPlaysTenSecondsWithoutAMiss) {
    CaptureStream log;
    KnownNames known = knownNames();
    std::vector<std::string> misses;
    user::UserManager& users = user::UserManager::instance();
    users.addProfile(String(u"Checker"));
    users.loadProfile(String(u"Checker"));
    user::Profile* player = user::UserManager::currentProfile();
    ASSERT_NE(player, nullptr);

    // Each minigame's and the microgame's script library loads on its own
    // first: one that fails to load would end the program as its game starts.
    std::vector<std::string> libraries;
    for (const std::string& path : filesUnder(testing_support::sourcePath("data"), "/scripts.!"))
        if (path.find("/data/config/scripts.!") == std::string::npos) libraries.push_back(path);
    ASSERT_GE(libraries.size(), 9u);
    for (const std::string& path : libraries) {
        CaptureStream libraryOutput(CaptureStream::Output);
        bang::ScriptManager scripts(nullptr, Symbol(u"library"));
        scripts.mergeSystem(app->scriptManager().system());
        const bool loaded = scripts.loadScriptLibrary(string::fromUtf8(path));
        const std::string text = libraryOutput.text();
        ASSERT_TRUE(loaded) << path << "\n" << text;
        ASSERT_EQ(errorLines(text), std::vector<std::string>()) << path << "\n" << text;
    }

    // Every game of the game data, every level of each of its paths, as the
    // level map plays it.
    std::vector<Symbol> games;
    for (const auto& entry : minigame::gameDataTable()) games.push_back(entry.m_key);
    std::sort(games.begin(), games.end(), [](Symbol a, Symbol b) { return utf8(a) < utf8(b); });
    ASSERT_GE(games.size(), 8u);
    unsigned levels = 0, played = 0;
    for (Symbol game : games) {
        runScript("'" + utf8(game) + "' registerGameEngine");
        auto* engine = dynamic_cast<minigame::MinigameEngine*>(app->currentGameEngine());
        ASSERT_NE(engine, nullptr) << utf8(game);
        addLoadedPages(known);
        for (const char16_t* procedure : ENGINE_PROCEDURES)
            if (engine->scriptManager().globals().lookup(Symbol(procedure)))
                NameWalk(known, false, misses).walk(engine->scriptManager().runProcedure(Symbol(procedure)),
                                                    utf8(game) + " " + String(procedure).toUtf8());
        const minigame::GameData* data = minigame::GameData::find(game);
        for (Symbol pathName : data->pathNames()) {
            const minigame::GamePath* path = data->path(pathName);
            for (unsigned level = 0; level < path->levelCount(); ++level, ++levels) {
                const std::string file = (engine->configPath() + u"/" + path->levelEntry(level)->file()).toUtf8();
                NameWalk(known, false, misses).walk(fileValue(file), file);
                player->setGamePath(game, pathName);
                player->setGameLevel(game, level);
                runScript("showLevelMap playMinigameLevel");
                EXPECT_NE(engine->currentLevel(), nullptr) << file;
                if (engine->currentLevel()) ++played;
                play();
            }
        }
        runScript("leaveGameMap");
    }
    EXPECT_EQ(played, levels);

    // The microgame's level.
    runScript("'microgame' 'loadMicrogame' ( type: 'pirateScrolls' levelFilename: \"pirateScrolls.!\" ) "
              "screenCallMethod 'microgame' screenSwitch");
    addLoadedPages(known);
    play();
    runScript("'blank' screenSwitch");
    // The screens (a file of dictionaries, one after the other) name pages of
    // the game, the minigames and the microgame.
    {
        bang::ScriptManager scripts(nullptr, Symbol(u"screens"));
        bang::Interpreter* process = scripts.spawnFile(string::fromUtf8(dataPath("config/screens.!")));
        ASSERT_NE(process, nullptr);
        process->runToCompletion();
        EXPECT_GT(process->stackSize(), 10u);
        while (process->stackSize() > 0) {
            bang::Token screen;
            process->pop(screen);
            NameWalk(known, true, misses).walk(screen, "config/screens.!");
        }
    }
    NameWalk(known, false, misses)
        .walk(fileValue(dataPath("config/microgame/pirateScrolls/pirateScrolls.!")), "pirateScrolls.!");
    // The cut scenes, as the content screen checks them.
    for (const std::string& path : filesUnder(dataPath("config/cutScenes"), ".!")) {
        screen::TestScreen::validateCutScene(string::fromUtf8(path));
        NameWalk(known, false, misses).walk(fileValue(path), path);
    }

    const std::string text = loadLog + log.text();
    const std::string errors = output->text();
    EXPECT_EQ(errorLines(errors), std::vector<std::string>()) << errors;
    const std::vector<std::string> problems = testing_support::problemLines(text);
    EXPECT_TRUE(problems.empty()) << testing_support::joinedProblems(problems);
    std::sort(misses.begin(), misses.end());
    EXPECT_EQ(misses, std::vector<std::string>()) << joined(misses);

    // Every script file of the data folder was read by the game's loaders:
    // from its text, its compiled form or (the asset lists) the compiled
    // list; a font's glyph file by the font factory, which holds the font.
    std::set<std::string> glyphFiles;
    const bang::Token fonts = fileValue(dataPath("config/fonts.!"));
    for (unsigned i = 0; fonts.type() == bang::TYPE_ARRAY && i < fonts.array().size(); ++i) {
        const bang::Token& font = fonts.array().get(i);
        const bang::Token* name = font.type() == bang::TYPE_DICT ? font.dictionary().lookup(Symbol(u"name")) : nullptr;
        const bang::Token* file = font.type() == bang::TYPE_DICT ? font.dictionary().lookup(Symbol(u"file")) : nullptr;
        if (name && file && file->type() == bang::TYPE_STRING && db()->fontFactory()->exists(name->symbol()))
            glyphFiles.insert(dataPath(file->string().toUtf8()));
    }
    std::vector<std::string> unread;
    for (const std::string& path : filesUnder(testing_support::sourcePath("data"), ".!")) {
        const std::string compiledList = path.substr(0, path.size() - 2) + ".bin";
        if (text.find(path) == std::string::npos && text.find(compiledList) == std::string::npos &&
            glyphFiles.count(path) == 0)
            unread.push_back(path);
    }
    EXPECT_EQ(unread, std::vector<std::string>()) << joined(unread);
}

}  // namespace
}  // namespace content_testing
