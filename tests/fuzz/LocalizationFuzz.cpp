// Loading the table of user-visible texts from any file, then the look-ups and
// the ordering by location that saving uses.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "string/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.xml");
    file.write(data, size);
    using xstring::Localization;
    Localization::load(file.path());

    const Localization::Info* previous = nullptr;
    for (const Localization::Table::Node& node : Localization::table()) {
        const Localization::Info& entry = node.m_value;
        const String translation = Localization::lookupText(entry.text, entry.context);
        if (previous) Localization::comparePositions(*previous, entry);
        previous = &entry;
    }
    Localization::destroyTable();
    return 0;
}
