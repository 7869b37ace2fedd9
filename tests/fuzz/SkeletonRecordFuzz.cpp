// Skeleton records from any file, which nest node records with animation,
// billboard, skeleton and event channel records. The bytes are the skeleton
// file "fuzz" of an asset database of their own (so that a skeleton showing
// "fuzz" shows itself, and other names come out as placeholders), and also a
// run of skeleton records read one after another. Every skeleton read is
// posed at a few ages, drawn, hit-tested, measured, outlined, preloaded, asked
// for its events, and written back in both forms.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonEvent.h"
#include "animation/SkeletonManager.h"
#include "animation/SkeletonOutline.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/DirectXCanvas.h"

namespace {

void deleteEvents(container::Vector<animation::SkeletonEvent*>& events) {
    for (animation::SkeletonEvent* event : events) delete event;
    events.clear();
}

void exercise(animation::Skeleton& skeleton, KorveldDatabase& database, video::Canvas& canvas,
              std::vector<char>& written) {
    const float duration = skeleton.duration();
    Color colour;
    for (float age : {-1.0f, 0.0f, 0.5f, duration * 0.5f, duration, duration + 1.0f, 1e9f}) {
        skeleton.pose(age);
        skeleton.render(canvas);
        skeleton.nodeAt(math::Vector2D(0.0f, 0.0f), nullptr, colour);
        skeleton.nodeAt(math::Vector2D(3.0f, -2.0f), nullptr, colour);
        skeleton.bounds();
        drawSkeletonOutline(skeleton, canvas, 1.0f, Color(0.0f, 1.0f, 0.0f, 1.0f));
        canvas.vertexBatch().reset();
    }
    container::Vector<animation::SkeletonEvent*> sounds, systems, generics;
    skeleton.collectEvents(0.0f, duration + 1.0f, sounds, systems, generics);
    skeleton.collectEvents(duration + 0.5f, -0.5f, sounds, systems, generics);
    deleteEvents(sounds);
    deleteEvents(systems);
    deleteEvents(generics);
    skeleton.preload(&database);

    bang::Dictionary form;
    skeleton.write(form);
    animation::Skeleton again;
    again.read(&database, form);
    std::FILE* out = fmemopen(written.data(), written.size(), "wb");
    if (out) {
        again.serialize(&database, out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("config/skeletons/fuzz.bin");
    static const bool prepared = [] {
        fuzzing::answerMessageBoxes();
        std::filesystem::create_directories(std::filesystem::path(file.path().toUtf8()).parent_path());
        return true;
    }();
    (void)prepared;
    file.write(data, size);
    const std::string path = file.path().toUtf8();
    const std::string folder = path.substr(0, path.size() - std::string("/config/skeletons/fuzz.bin").size());

    std::vector<char> written(4 * size + 256);
    KorveldDatabase database(Symbol(u"fuzz"), string::fromUtf8(folder));
    video::DirectXCanvas canvas;
    canvas.resetMatrices();
    exercise(*database.skeletonManager()->skeleton(Symbol(u"fuzz")), database, canvas, written);

    file::BufferBinary buffer(file.path());
    while (buffer.isValid() && !buffer.atEnd()) {
        animation::Skeleton skeleton;
        if (!skeleton.deserialize(&database, buffer)) break;
        exercise(skeleton, database, canvas, written);
    }
    return 0;
}
