#pragma once
// What the skeleton tests share: the asset database on a data folder of the
// test's own (the billboard fixture), skeletons read from script text, their
// records as bytes and back, and the texture and billboard prototype the
// skeletons draw.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "billboard/BillboardTesting.h"

namespace skeleton_testing {

using namespace billboard_testing;

class SkeletonFixture : public BillboardFixture {
public:
    // A skeleton read from the dictionary the script leaves.
    std::unique_ptr<animation::Skeleton> skeletonFrom(const std::string& script) {
        auto skeleton = std::make_unique<animation::Skeleton>();
        skeleton->read(database, dictionary(script));
        return skeleton;
    }
    // The skeleton's record ("" when it is refused).
    std::string skeletonRecord(const animation::Skeleton& skeleton) {
        return testing_support::writtenBytes(
            [&](std::FILE* file) { return skeleton.serialize(database, file); }, dir.file("skeleton.bin"));
    }
    // Whether writing the skeleton is refused with nothing written.
    bool refusesToWrite(const animation::Skeleton& skeleton) {
        const std::string path = dir.file("refused.bin");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = skeleton.serialize(database, file);
        std::fclose(file);
        return !written && testing_support::readFile(path).empty();
    }
    // Reads the bytes into the skeleton; false when refused or not ending at the end.
    bool readSkeleton(animation::Skeleton& skeleton, const std::string& bytes) {
        file::BufferBinary in = buffer(bytes);
        return skeleton.deserialize(database, in) && in.atEnd();
    }
    // A 2 by 2 opaque texture "dot" and a prototype "dot" on it, 10 by 10, centred.
    void addDot() {
        addTexture(u"dot", 2);
        billboards()->addBillboard(Symbol(u"dot"), dictionary("( texture: 'dot' size: [ 10 10 ] )"));
    }
    // Writes the bytes as a file of the data folder.
    void dataBytes(const std::string& name, const std::string& bytes) { testing_support::writeFile(dir.file(name), bytes); }
};

}  // namespace skeleton_testing
