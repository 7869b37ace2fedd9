// The registry stores are text files of this form:
//
//   [Software\NUV\Marova2]
//   database=1:"/home/someone/data"
//   fullScreen=4:1
//   blob=3:hex:01 02 ff
//
// A "[key path]" line opens a key; each value line below it is name=type:data,
// type being the Windows type code and data one of "text" (UTF-8, for string
// values that are well-formed terminated UTF-16), a number (decimal or 0x hex,
// 4 bytes little-endian) or hex:bytes. In key paths, names and text, %XX stands
// for the byte XX (used for "%", quotes, brackets, "=", "#", control characters
// and blanks at either end). Lines starting with "#" are comments.
//
// Every call reads the file afresh, so two processes never see stale values;
// every change rewrites it through writeFileAtomically.

#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Text.h"

namespace platform {

// UTF-16LE with a terminating zero unit: "ab" becomes 61 00 62 00 00 00, six bytes, which is the
// (size + 1) * 2 reserved below.
RegistryValue RegistryValue::fromString(std::u16string_view text) {
    RegistryValue value;
    value.type = REGISTRY_STRING;
    value.data.reserve((text.size() + 1) * 2);
    for (char16_t unit : text) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

// Four bytes, least significant first: 0x12345678 is stored as 78 56 34 12.
RegistryValue RegistryValue::fromNumber(std::uint32_t number) {
    RegistryValue value;
    value.type = REGISTRY_NUMBER;
    for (int shift = 0; shift < 32; shift += 8) value.data.push_back(static_cast<std::uint8_t>(number >> shift));
    return value;
}

std::u16string RegistryValue::asString() const {
    std::u16string text;
    // Empty or odd-sized data reads as the empty string; the first zero unit ends the text.
    if (data.empty() || data.size() % 2 != 0) return text;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::uint32_t RegistryValue::asNumber() const {
    // Shorter data reads as 0; bytes past the fourth are ignored.
    if (data.size() < 4) return 0;
    return static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
           (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
}

namespace {

// One value line; lookups fold ASCII case, while the name keeps the case of its first write.
struct StoredValue {
    std::string name;   // UTF-8, as first written
    RegistryValue value;
};

// One [key] line and the values read or written under it.
struct StoredKey {
    std::string path;   // UTF-8 parts joined by "\", as first written
    std::vector<StoredValue> values;
};

// The whole file, with its keys in file order; saving writes them back in the same order.
struct Store {
    std::vector<StoredKey> keys;
};

// ---- names -----------------------------------------------------------------

std::vector<std::string> splitKey(std::string_view path) {
    // Empty pieces are skipped rather than kept, so no part is ever an empty name.
    std::vector<std::string> parts;
    while (!path.empty()) {
        std::size_t slash = path.find('\\');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::string joinKey(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    // count may exceed the number of parts; joining stops at the last part.
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
        if (i) path += '\\';
        path += parts[i];
    }
    return path;
}

// The key path with empty parts (leading, trailing or doubled "\") dropped.
std::string normalKey(std::string_view path) {
    std::vector<std::string> parts = splitKey(path);
    return joinKey(parts, parts.size());
}

std::string normalKey(std::u16string_view key) { return normalKey(toUtf8(key)); }

// True when path is key itself or lies below it.
bool isWithin(std::string_view path, std::string_view key) {
    // The empty path is the root, which contains every key.
    if (key.empty()) return true;
    if (path.size() < key.size() || !equalsIgnoringAsciiCase(path.substr(0, key.size()), key)) return false;
    // The prefix must end at a separator: "Software" is not within "Soft", because the character
    // after the prefix is 'w'.
    return path.size() == key.size() || path[key.size()] == '\\';
}

// ---- escaping ----------------------------------------------------------------

const char* const kHexDigits = "0123456789abcdef";

std::string escape(std::string_view text, bool isName) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // These characters would break the line or the quoting, so they are escaped in every
        // field.
        bool special = c == '%' || c == '"' || c < 0x20 || c == 0x7F;
        if (isName) {
            // Names and key paths also escape the characters the line syntax gives meaning to, and
            // a blank at either end, which trim would drop on reading.
            special = special || c == '=' || c == '[' || c == ']' || c == '#' ||
                      (c == ' ' && (i == 0 || i + 1 == text.size()));
        }
        if (special) {
            result += '%';
            // Two lowercase hex digits: a newline becomes %0a, a percent sign %25.
            result += kHexDigits[c >> 4];
            result += kHexDigits[c & 0xF];
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // A '%' needs two more characters; a truncated escape makes the whole text unreadable.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // Any byte can come out, including bytes that are not valid UTF-8 on their own.
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return result;
}

// Strips blanks, tabs and carriage returns at both ends, so files with CRLF line ends read like LF
// ones.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// ---- values ------------------------------------------------------------------

// Whether the data is UTF-16LE text with exactly one zero unit, at its end, and
// no lone surrogate, so that it survives the trip through UTF-8 unchanged.
bool isWellFormedText(const std::vector<std::uint8_t>& data) {
    // A terminator needs at least one unit, and odd sizes are not UTF-16.
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    const std::size_t units = data.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        // The first zero unit must be the last; with an inner zero, asString would lose the tail,
        // so such data is written as hex instead.
        if (unit == 0) return i + 1 == units;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by a low one; the pair is skipped as one
            // character.
            if (i + 1 >= units) return false;
            const char16_t next = static_cast<char16_t>(data[2 * i + 2] | (data[2 * i + 3] << 8));
            if (next < 0xDC00 || next > 0xDFFF) return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    // Reached only when no zero unit was found: unterminated data is not text.
    return false;
}

std::string formatData(const RegistryValue& value) {
    // Text types are quoted only when the round trip is exact; any other data falls through to
    // hex, still with its text type code.
    if ((value.type == REGISTRY_STRING || value.type == REGISTRY_EXPAND_STRING) && isWellFormedText(value.data)) {
        return "\"" + escape(toUtf8(value.asString()), false) + "\"";
    }
    // Decimal only for exactly four bytes; a number value of any other size keeps all its bytes as
    // hex.
    if (value.type == REGISTRY_NUMBER && value.data.size() == 4) return std::to_string(value.asNumber());
    std::string text = "hex:";
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        if (i) text += ' ';
        text += kHexDigits[value.data[i] >> 4];
        text += kHexDigits[value.data[i] & 0xF];
    }
    return text;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text, int base) {
    // The check after each digit stops the parse once the value passes 32 bits, so the 64-bit
    // accumulator never overflows; the length test rejects absurd input early.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t number = 0;
    for (char c : text) {
        const int digit = hexValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        number = number * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (number > 0xFFFFFFFFull) return std::nullopt;
    }
    return number;
}

bool parseData(std::string_view text, RegistryValue& value) {
    value.data.clear();
    // A quoted field keeps the type parsed from the line, so an expandable string (type 2) read
    // back is still type 2.
    if (!text.empty() && text.front() == '"') {
        if (text.size() < 2 || text.back() != '"') return false;
        std::optional<std::string> utf8 = unescape(text.substr(1, text.size() - 2));
        if (!utf8) return false;
        const std::uint32_t type = value.type;
        value = RegistryValue::fromString(fromUtf8(*utf8));
        value.type = type;
        return true;
    }
    if (text.substr(0, 4) == "hex:") {
        text.remove_prefix(4);
        std::size_t i = 0;
        while (i < text.size()) {
            // Blanks, commas and tabs between bytes are allowed; each byte is exactly two hex
            // digits.
            if (text[i] == ' ' || text[i] == ',' || text[i] == '\t') {
                ++i;
                continue;
            }
            // A lone digit at the end makes the value unreadable.
            if (i + 1 >= text.size()) return false;
            const int high = hexValue(text[i]);
            const int low = hexValue(text[i + 1]);
            if (high < 0 || low < 0) return false;
            value.data.push_back(static_cast<std::uint8_t>(high * 16 + low));
            i += 2;
        }
        return true;
    }
    // A number: decimal, 0x hex, or a negative decimal that fits 32 bits.
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::optional<std::uint64_t> number;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // A negative hex number leaves number empty and is rejected below.
        if (!negative) number = parseUnsigned(text.substr(2), 16);
    } else {
        number = parseUnsigned(text, 10);
    }
    // The magnitude may be at most 0x80000000, so -2147483648 is the most negative value accepted.
    if (!number || (negative && *number > 0x80000000ull)) return false;
    // Negating in unsigned arithmetic gives the two's complement: -1 is stored as 0xFFFFFFFF,
    // bytes ff ff ff ff.
    const std::uint32_t bits = negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(*number))
                                        : static_cast<std::uint32_t>(*number);
    const std::uint32_t type = value.type;
    value = RegistryValue::fromNumber(bits);
    value.type = type;
    return true;
}

// ---- the store file ------------------------------------------------------------

StoredKey* findKey(Store& store, std::string_view path) {
    // A linear search with ASCII case folded; callers pass paths already passed through normalKey.
    for (StoredKey& key : store.keys) {
        if (equalsIgnoringAsciiCase(key.path, path)) return &key;
    }
    return nullptr;
}

StoredValue* findValue(StoredKey& key, std::string_view name) {
    for (StoredValue& value : key.values) {
        if (equalsIgnoringAsciiCase(value.name, name)) return &value;
    }
    return nullptr;
}

// A key exists when it has a line of its own or a key below it does; the root always exists.
bool keyExists(const Store& store, std::string_view path) {
    if (path.empty()) return true;
    for (const StoredKey& key : store.keys) {
        // A stored key "Software\A" makes "Software" exist even without a line of its own.
        if (isWithin(key.path, path)) return true;
    }
    return false;
}

// The path spelled as the store already spells its existing parts, so a key keeps
// the case its parts were first written with.
std::string spelledAsStored(const Store& store, std::string_view path) {
    // For each depth, the first stored key that shares the prefix so far supplies that part's
    // spelling: with "Software\Game" stored, "SOFTWARE\game\New" becomes "Software\Game\New".
    std::vector<std::string> parts = splitKey(path);
    for (std::size_t depth = 0; depth < parts.size(); ++depth) {
        const std::string prefix = joinKey(parts, depth + 1);
        for (const StoredKey& key : store.keys) {
            if (!isWithin(key.path, prefix)) continue;
            std::vector<std::string> stored = splitKey(key.path);
            // key.path begins with the prefix's depth + 1 parts, so stored has at least that many.
            parts[depth] = stored[depth];
            break;
        }
    }
    return joinKey(parts, parts.size());
}

StoredKey& keyForWriting(Store& store, std::string_view path) {
    // An existing key is reused; a new key takes its stored ancestors' spelling and goes at the
    // end of the file.
    if (StoredKey* key = findKey(store, path)) return *key;
    store.keys.push_back(StoredKey{spelledAsStored(store, path), {}});
    return store.keys.back();
}

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(toLower(static_cast<unsigned char>(c)));
    return result;
}

// The most skipped lines of one store reported one by one; the rest are counted.
constexpr std::size_t MAX_SKIPPED_LINE_REPORTS = 5;

// Reads the store in one pass: keys and values are found by their lower-cased
// names in hash tables, so a store of many values reads in linear time.
void parseStore(std::string_view text, const std::string& storePath, Store& store) {
    StoredKey* current = nullptr;
    std::unordered_map<std::string, std::size_t>* currentValues = nullptr;
    std::unordered_map<std::string, std::size_t> keyIndex;
    std::vector<std::unordered_map<std::string, std::size_t>> valueIndexes;
    bool inUnreadableKey = false;
    std::size_t lineNumber = 0;
    std::size_t skipped = 0;
    auto skip = [&](const char* why) {
        // Only the first few skipped lines are reported; a single count for the rest is printed
        // after the loop.
        if (++skipped <= MAX_SKIPPED_LINE_REPORTS)
            std::fprintf(stderr, "registry: %s line %zu skipped (%s)\n", storePath.c_str(), lineNumber, why);
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // The last line need not end with a newline.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        if (line.front() == '[') {
            std::optional<std::string> path;
            // The text between the brackets is trimmed before unescaping, so escaped blanks at its
            // ends survive.
            if (line.size() >= 2 && line.back() == ']') path = unescape(trim(line.substr(1, line.size() - 2)));
            if (!path) {
                skip("unreadable key, its values are ignored");
                current = nullptr;
                currentValues = nullptr;
                // Values under an unreadable header are dropped rather than attached to the
                // previous key.
                inUnreadableKey = true;
                continue;
            }
            const std::string normal = normalKey(*path);
            // A header repeated later, in any case, continues the same key: its values merge into
            // the first occurrence, which keeps its spelling.
            const auto [found, added] = keyIndex.try_emplace(lowered(normal), store.keys.size());
            if (added) {
                store.keys.push_back(StoredKey{normal, {}});
                valueIndexes.emplace_back();
            }
            // Both pointers are taken again after each header, because push_back and emplace_back
            // may reallocate the vectors they point into.
            current = &store.keys[found->second];
            currentValues = &valueIndexes[found->second];
            inUnreadableKey = false;
            continue;
        }

        if (inUnreadableKey) continue;
        if (!current) {
            skip("value outside any key");
            continue;
        }
        const std::size_t equals = line.find('=');
        // The type ends at the first colon after the '=', so a colon in the name or the data does
        // not split the line; an '=' in a name is always escaped.
        const std::size_t colon = equals == std::string_view::npos ? equals : line.find(':', equals);
        if (colon == std::string_view::npos) {
            skip("not name=type:data");
            continue;
        }
        std::optional<std::string> name = unescape(trim(line.substr(0, equals)));
        std::optional<std::uint64_t> type = parseUnsigned(trim(line.substr(equals + 1, colon - equals - 1)), 10);
        RegistryValue value;
        // The type is set before parseData, which keeps it on the value it builds.
        if (type) value.type = static_cast<std::uint32_t>(*type);
        if (!name || !type || !parseData(trim(line.substr(colon + 1)), value)) {
            skip("unreadable value");
            continue;
        }
        // A name repeated within one key keeps its first position and spelling, but takes the
        // later data, so the last line wins.
        const auto [found, added] = currentValues->try_emplace(lowered(*name), current->values.size());
        if (added)
            current->values.push_back(StoredValue{std::move(*name), std::move(value)});
        else
            current->values[found->second].value = std::move(value);
    }
    if (skipped > MAX_SKIPPED_LINE_REPORTS) {
        std::fprintf(stderr, "registry: %s: %zu more lines skipped\n", storePath.c_str(),
                     skipped - MAX_SKIPPED_LINE_REPORTS);
    }
}

std::string formatStore(const Store& store) {
    std::string text =
        "# Marova2 registry store: a [key path] line, then name=type:data for each of its values.\n"
        "# type is the Windows type code (1 text, 2 expandable text, 3 binary, 4 number, 7 text list);\n"
        "# data is \"UTF-8 text\", a number (decimal or 0x hex) or hex:bytes; %XX stands for the byte XX.\n";
    for (const StoredKey& key : store.keys) {
        text += "\n[" + escape(key.path, true) + "]\n";
        for (const StoredValue& value : key.values) {
            text += escape(value.name, true) + "=" + std::to_string(value.value.type) + ":" + formatData(value.value) + "\n";
        }
    }
    return text;
}

enum class Loaded { Read, Missing, Unreadable };

Loaded loadStore(const std::string& storePath, Store& store) {
    store.keys.clear();
    // An empty path means no store location is known; treating it as unreadable keeps every change
    // from being written.
    if (storePath.empty()) return Loaded::Unreadable;
    std::string text;
    // Only a file that is absent counts as Missing, which reads as an empty store; a file that
    // exists but cannot be read is Unreadable.
    if (!readWholeFile(storePath, text)) return fileExists(storePath) ? Loaded::Unreadable : Loaded::Missing;
    parseStore(text, storePath, store);
    return Loaded::Read;
}

// Loads a store that is about to change; false when an existing file cannot be
// read, so that it is never replaced by a store that lost its values.
bool loadForChange(const std::string& storePath, Store& store) {
    // A missing file may be created; only an existing file that cannot be read blocks the change.
    return loadStore(storePath, store) != Loaded::Unreadable;
}

bool saveStore(const std::string& storePath, const Store& store) {
    const std::size_t slash = storePath.find_last_of("/\\");
    // The folder is created first; slash > 0 skips a path whose only separator is the leading root
    // slash.
    if (slash != std::string::npos && slash > 0) makeDirectories(storePath.substr(0, slash));
    if (writeFileAtomically(storePath, formatStore(store))) return true;
    std::fprintf(stderr, "registry: could not write %s\n", storePath.c_str());
    return false;
}

std::string environmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    return (value && *value) ? std::string(value) : std::string();
}

// ---- operations on a store file -----------------------------------------------

bool getValue(const std::string& storePath, std::u16string_view key, std::u16string_view name, RegistryValue& value) {
    Store store;
    // A missing store holds no values, so Missing fails here just as Unreadable does.
    if (loadStore(storePath, store) != Loaded::Read) return false;
    StoredKey* stored = findKey(store, normalKey(key));
    if (!stored) return false;
    StoredValue* found = findValue(*stored, toUtf8(name));
    if (!found) return false;
    value = found->value;
    return true;
}

bool setValue(const std::string& storePath, std::u16string_view key, std::u16string_view name,
              const RegistryValue& value) {
    Store store;
    if (!loadForChange(storePath, store)) return false;
    StoredKey& stored = keyForWriting(store, normalKey(key));
    const std::string utf8Name = toUtf8(name);
    // An existing name is overwritten in place, keeping its spelling and position.
    if (StoredValue* existing = findValue(stored, utf8Name)) {
        existing->value = value;
    } else {
        stored.values.push_back(StoredValue{utf8Name, value});
    }
    return saveStore(storePath, store);
}

}  // namespace

std::string registryStorePath(RegistryStore store) {
    if (store == RegistryStore::Machine) {
        std::string path = environmentPath("MAROVA2_MACHINE_REGISTRY");
        // Without an override, the machine store sits next to the running program.
        return path.empty() ? executableDirectory() + "/machine-registry.txt" : path;
    }
    std::string path = environmentPath("MAROVA2_USER_REGISTRY");
    if (!path.empty()) return path;
    const std::string config = roamingAppDataFolder();
    // With no config folder the path is empty, which loadStore treats as unreadable.
    return config.empty() ? std::string() : config + "/NUV/Marova2/user-registry.txt";
}

bool registryKeyExists(RegistryStore which, std::u16string_view key) {
    Store store;
    // A missing file still counts: the root exists, so only the empty path is reported as
    // existing.
    if (loadStore(registryStorePath(which), store) == Loaded::Unreadable) return false;
    return keyExists(store, normalKey(key));
}

bool registryCreateKey(RegistryStore which, std::u16string_view key) {
    const std::string storePath = registryStorePath(which);
    Store store;
    if (!loadForChange(storePath, store)) return false;
    const std::string path = normalKey(key);
    // A key that exists only through a child gets no line of its own; the file is left unchanged
    // and the call succeeds.
    if (keyExists(store, path)) return true;
    keyForWriting(store, path);
    return saveStore(storePath, store);
}

bool registryDeleteKey(RegistryStore which, std::u16string_view key) {
    const std::string storePath = registryStorePath(which);
    Store store;
    if (!loadForChange(storePath, store)) return false;
    const std::string path = normalKey(key);
    // The root cannot be deleted, and deleting a key that does not exist fails.
    if (path.empty() || !keyExists(store, path)) return false;

    // The parent outlives its child: give it a line of its own when the child was
    // all that made it exist.
    std::vector<std::string> parts = splitKey(spelledAsStored(store, path));
    // path is non-empty, so parts has at least one element; for a top-level key the parent is the
    // root, which always exists, so no line is added for it.
    const std::string parent = joinKey(parts, parts.size() - 1);

    // Removes the key and every key below it.
    std::erase_if(store.keys, [&](const StoredKey& stored) { return isWithin(stored.path, path); });
    // Deleting "Software\A\B", when it was the only line under "Software\A", adds an empty
    // "[Software\A]" line so the parent remains.
    if (!keyExists(store, parent)) store.keys.push_back(StoredKey{parent, {}});
    return saveStore(storePath, store);
}

bool registryGetValue(RegistryStore which, std::u16string_view key, std::u16string_view name, RegistryValue& value) {
    return getValue(registryStorePath(which), key, name, value);
}

bool registrySetValue(RegistryStore which, std::u16string_view key, std::u16string_view name,
                      const RegistryValue& value) {
    return setValue(registryStorePath(which), key, name, value);
}

bool registryDeleteValue(RegistryStore which, std::u16string_view key, std::u16string_view name) {
    const std::string storePath = registryStorePath(which);
    Store store;
    // Deleting from a missing store fails rather than creating the file.
    if (loadStore(storePath, store) != Loaded::Read) return false;
    StoredKey* stored = findKey(store, normalKey(key));
    if (!stored) return false;
    const std::string utf8Name = toUtf8(name);
    const std::size_t before = stored->values.size();
    std::erase_if(stored->values,
                  [&](const StoredValue& value) { return equalsIgnoringAsciiCase(value.name, utf8Name); });
    // Nothing matched, so the file is not rewritten.
    if (stored->values.size() == before) return false;
    return saveStore(storePath, store);
}

bool registryValueNames(RegistryStore which, std::u16string_view key, std::vector<std::u16string>& names) {
    names.clear();
    Store store;
    // A missing store still answers for the root, with no names.
    if (loadStore(registryStorePath(which), store) == Loaded::Unreadable) return false;
    const std::string path = normalKey(key);
    if (!keyExists(store, path)) return false;
    // A key that exists only through its children has no values of its own: names stays empty and
    // the call still succeeds.
    if (StoredKey* stored = findKey(store, path)) {
        for (const StoredValue& value : stored->values) names.push_back(fromUtf8(value.name));
    }
    return true;
}

// The same as registrySetValue, but for a store at a path the caller gives.
bool registrySetValueInFile(const std::string& storePath, std::u16string_view key, std::u16string_view name,
                            const RegistryValue& value) {
    return setValue(storePath, key, name, value);
}

bool registryGetValueFromFile(const std::string& storePath, std::u16string_view key, std::u16string_view name,
                              RegistryValue& value) {
    return getValue(storePath, key, name, value);
}

}  // namespace platform
