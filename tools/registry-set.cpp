// registry-set --store FILE KEY NAME string|number VALUE
// Writes one value into a registry store file (the build uses it to record the
// data folder in the machine store).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Registry.h"
#include "platform/Text.h"

int main(int argc, char** argv) {
    if (argc != 7 || std::string(argv[1]) != "--store") {
        std::fprintf(stderr, "usage: registry-set --store FILE KEY NAME string|number VALUE\n");
        return 2;
    }
    const std::string store = argv[2];
    const std::u16string key = platform::fromUtf8(argv[3]);
    const std::u16string name = platform::fromUtf8(argv[4]);
    const std::string type = argv[5];
    platform::RegistryValue value;
    if (type == "string") {
        std::string text = argv[6];
        while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
        value = platform::RegistryValue::fromString(platform::fromUtf8(text));
    } else if (type == "number") {
        value = platform::RegistryValue::fromNumber(static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 0)));
    } else {
        std::fprintf(stderr, "registry-set: unknown value type %s\n", type.c_str());
        return 2;
    }
    if (!platform::registrySetValueInFile(store, key, name, value)) {
        std::fprintf(stderr, "registry-set: could not write %s\n", store.c_str());
        return 1;
    }
    return 0;
}
