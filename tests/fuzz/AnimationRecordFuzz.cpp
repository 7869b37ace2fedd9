// Animation records from any file: one record after another until the bytes
// run out or a record is refused; each record read is evaluated at a few times
// (looping lists wrap them), copied, and written back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "file/BufferBinary.h"
#include "misc/Symbol.h"
#include "video/AnimationDefinition.h"
#include "video/AnimationState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("animation.bin");
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (!buffer.isValid()) return 0;

    std::vector<char> written(2 * size + 64);
    while (!buffer.atEnd()) {
        animation::AnimationDefinition definition;
        const bool complete = definition.deserialize(buffer);
        const float duration = definition.duration();
        animation::AnimationState state;
        for (float time : {-1.0f, 0.0f, 0.5f, duration * 0.5f, duration, duration + 1.0f, 1e9f})
            definition.evaluate(time, state);
        state.value(Symbol(u"rotation"));

        animation::AnimationDefinition copy;
        copy.copyFrom(definition);
        copy.evaluate(duration * 0.25f, state);
        std::FILE* out = fmemopen(written.data(), written.size(), "wb");
        if (out) {
            copy.serialize(out);
            std::fclose(out);
        }
        if (!complete) break;
    }
    return 0;
}
