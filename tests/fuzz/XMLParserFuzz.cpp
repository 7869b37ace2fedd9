// The XML parser over any file: the base parser's events, and a subclass that
// reads the text of some elements itself (elements whose name starts with "r").

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "file/Buffer.h"
#include "file/XMLParser.h"

namespace {

class ReadingParser : public file::XMLParser {
public:
    explicit ReadingParser(file::Buffer& buffer) : m_buffer(buffer) {}
    void beginElement(const String& name) override {
        XMLParser::beginElement(name);
        if (name.numChars() > 0 && name.charAt(0) == u'r') readText(m_buffer);
    }

private:
    file::Buffer& m_buffer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.xml");
    file.write(data, size);
    file::XMLParser parser;
    parser.parseFile(file.path());

    file::Buffer buffer(file.path());
    ReadingParser reading(buffer);
    reading.parse(buffer);
    return 0;
}
