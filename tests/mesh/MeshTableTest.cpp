// The asset database's mesh definition table, and the scene's "mesh" component
// drawing a registered definition through the installed mesh services.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshDefinitionTable.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "mesh/SceneMeshServices.h"
#include "scene/ComponentFactory.h"
#include "scene/ComponentServices.h"
#include "scene/MeshComponent.h"
#include "support/TestSupport.h"
#include "terrain/GeometryDrawingTesting.h"
#include "video/VertexBuffer.h"

namespace {

using mesh::MeshDefinition;

// A definition with a vertex buffer record: the registry's list shows which
// definitions are still alive.
MeshDefinition* buffered(const char16_t* name) {
    // Creating the vertex buffer adds it to the registry's list, so counting that list shows how
    // many of these definitions are still alive.
    auto* definition = new MeshDefinition(Symbol(name), MeshDefinition::KIND_PLAIN, false, true);
    definition->allocate(3);
    definition->createVertexBuffer();
    return definition;
}

unsigned buffers() { return video::VertexBuffer::bufferList().size(); }

// The count is taken relative to whatever buffers other code holds already.
TEST(MeshDefinitionTable, OneDefinitionPerNameDeletedWithTheDatabase) {
    const unsigned before = buffers();
    {
        KorveldDatabase database(Symbol(u"meshes"), String(u""));
        MeshDefinition* raft = buffered(u"raft");
        database.addMeshDefinition(raft);
        database.addMeshDefinition(buffered(u"rope"));
        EXPECT_EQ(database.meshDefinition(Symbol(u"raft")), raft);
        EXPECT_TRUE(database.hasMeshDefinition(Symbol(u"rope")));
        EXPECT_FALSE(database.hasMeshDefinition(Symbol(u"lane")));
        EXPECT_EQ(database.meshDefinition(Symbol(u"lane")), nullptr);

        // The same name replaces, and the old definition goes.
        MeshDefinition* newRaft = buffered(u"raft");
        // The old "raft" is deleted, so the live count is the new raft and rope: before + 2.
        database.addMeshDefinition(newRaft);
        EXPECT_EQ(database.meshDefinition(Symbol(u"raft")), newRaft);
        EXPECT_EQ(buffers(), before + 2);
        // Adding the held definition again keeps it.
        database.addMeshDefinition(newRaft);
        EXPECT_EQ(buffers(), before + 2);

        container::Vector<Symbol> names;
        // With an empty filter, both names are listed, with raft first.
        database.meshDefinitions()->names(names, String(u""));
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names.get(0), Symbol(u"raft"));
        // Removing a name deletes its definition, which drops the count to before + 1.
        database.meshDefinitions()->remove(Symbol(u"rope"));
        EXPECT_EQ(buffers(), before + 1);
    }
    // Destroying the database deletes the remaining definitions.
    EXPECT_EQ(buffers(), before);
}

class MeshComponentDrawingTest : public geometry_testing::GeometryDrawingTest {
protected:
    void SetUp() override {
        GeometryDrawingTest::SetUp();
        // Framework start-up comes before the mesh services are installed. TearDown removes them
        // in reverse order, before the canvas goes.
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        game::installMeshServices(std::make_unique<mesh::SceneMeshServices>());
    }
    void TearDown() override {
        game::installMeshServices(nullptr);
        startUp.reset();
        GeometryDrawingTest::TearDown();
    }
    KorveldDatabase& database() { return startUp->database(); }

    game::MeshComponent* component(const char16_t* meshName) {
        bang::Dictionary entry;
        entry.insert(Symbol(u"class"), bang::Token(Symbol(u"mesh")));
        entry.insert(Symbol(u"meshName"), bang::Token(Symbol(meshName)));
        entry.insert(Symbol(u"cull"), bang::Token(Symbol(u"false")));
        // The dictionary stands for a scene entry. dynamic_cast gives null if the factory builds
        // something other than a mesh component.
        return dynamic_cast<game::MeshComponent*>(
            game::ComponentFactory::instance().create(&database(), nullptr, entry));
    }

    std::unique_ptr<bang::FrameworkStartUp> startUp;
};

TEST_F(MeshComponentDrawingTest, TheMeshComponentDrawsARegisteredDefinition) {
    MeshDefinition* box = mesh::makeBox(MeshDefinition::KIND_NORMALS, math::Vector3D(2, 2, 2), false);
    ASSERT_NE(box, nullptr);
    database().addMeshDefinition(box);

    std::unique_ptr<game::MeshComponent> raft(component(u"box"));
    ASSERT_NE(raft, nullptr);
    ASSERT_NE(raft->mesh(), nullptr);
    EXPECT_EQ(raft->mesh()->definition(), box);
    EXPECT_FALSE(raft->mesh()->m_cull);
    // √12 is the length of (2, 2, 2), the size passed to makeBox.
    EXPECT_FLOAT_EQ(raft->boundingRadius(), std::sqrt(12.0f));

    raft->render(*canvas);
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitiveVB"), 6u);
    // "cull" set to false in the entry reaches the mesh, and drawing leaves back-face culling off.
    EXPECT_FALSE(canvas->renderState().culling());

    bang::Dictionary written;
    raft->write(written);
    // write saves the mesh name so that the component can be built again from the entry.
    ASSERT_NE(written.lookup(Symbol(u"meshName")), nullptr);
    EXPECT_EQ(written.lookup(Symbol(u"meshName"))->symbol(), Symbol(u"box"));

    // A copy shares the definition and draws alike.
    std::unique_ptr<game::Component> copy(raft->clone(nullptr));
    EXPECT_EQ(static_cast<game::MeshComponent&>(*copy).mesh()->definition(), box);

    // An unknown name makes no mesh, with one log line, and draws nothing.
    testing_support::CaptureStream log;
    // An unknown name still yields a component, but with no mesh.
    std::unique_ptr<game::MeshComponent> ghost(component(u"ghost"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->mesh(), nullptr);
    EXPECT_NE(log.text().find("no mesh definition 'ghost'"), std::string::npos);
    fake->calls.clear();
    ghost->render(*canvas);
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitiveVB"), 0u);
}

}  // namespace
