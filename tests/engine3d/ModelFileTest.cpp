// The model file: our builder's output read back whole, malformed files refused model by model, and the
// normals of hard and smooth edges.
#include <gtest/gtest.h>

#include "engine3d/ModelRegistry.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tools/models/Vehicles.h"

namespace korvane {
namespace {

using models::ModelRecord;

class ModelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.m_directory = test::makeTempDirectory();
        resetRuntime();
    }
    void TearDown() override { clearModels(); }

    void load(const std::vector<uint8_t>& bytes) {
        test::writeFile(m_host.m_directory + "p3d.bin", bytes);
        loadModels("p3d");
    }
    std::vector<std::string> loadedNames() {
        std::vector<std::string> names;
        for (V3dModel* m = firstModel(); m != nullptr; m = m->m_next) names.emplace_back(m->m_name->chars());
        return names;
    }

    test::FakeHost m_host;
};

// One triangle (corners 0, 1 and an alias of 2) of material 0.
ModelRecord triangle(const char* name) {
    ModelRecord m;
    m.name = name;
    m.scale = 0x8000;
    m.x = {0, 100, 0};
    m.y = {0, 0, 100};
    m.z = {0, 0, 0};
    m.u = {0, 512, 0};
    m.v = {0, 0, 512};
    for (int c = 0; c < 8; ++c) {
        m.x.push_back((c & 4) ? 0 : 100);
        m.y.push_back((c & 2) ? 0 : 100);
        m.z.push_back(0);
        m.u.push_back(0);
        m.v.push_back(0);
    }
    m.alias = {2};
    m.f0 = {0};
    m.f1 = {1};
    m.f2 = {3};
    m.material = {0};
    return m;
}

const std::vector<models::Material> kOneMaterial = {{"paint", "", 0x123456}};

TEST_F(ModelFileTest, BuilderOutputReadsBackWhole) {
    const auto materials = models::vehicleMaterials();
    const auto records = models::vehicleModels();
    load(models::encodeModelFile(materials, records));
    ASSERT_EQ(materialCount(), static_cast<int32_t>(materials.size()));
    EXPECT_STREQ(materialAt(0)->m_texture->m_name->chars(), "tiger_hull");
    ASSERT_EQ(loadedNames().size(), records.size());
    EXPECT_EQ(loadedNames().front(), records.back().name);  // newest first
    for (const ModelRecord& r : records) {
        Ref<V3dModel> m = findModel(r.name.c_str());
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_EQ(m->m_scale, r.scale);
        EXPECT_EQ(m->m_mountY, r.mount[1]);
        ASSERT_EQ(m->vertexArrayLength(), static_cast<int32_t>(r.x.size()));
        for (size_t i = 0; i < r.x.size(); ++i) {
            ASSERT_EQ(m->m_vx[i], r.x[i]);
            ASSERT_EQ(m->m_vz[i], r.z[i]);
            ASSERT_EQ(m->m_tv[i], r.v[i]);
        }
        ASSERT_EQ(m->m_alias.length(), static_cast<int32_t>(r.alias.size()));
        ASSERT_EQ(m->faceCount(), static_cast<int32_t>(r.f0.size()));
        for (size_t i = 0; i < r.f0.size(); ++i) {
            ASSERT_EQ(m->m_faceV2[i], r.f2[i]);
            ASSERT_EQ(m->m_faceMaterial[i], r.material[i]);
        }
        // The stored box is the one the model's own vertices give.
        Ref<V3dModel> copy = make<V3dModel>();
        copy->allocVertices(m->vertexArrayLength());
        for (int32_t i = 0; i < m->vertexArrayLength(); ++i) {
            copy->m_vx[i] = m->m_vx[i];
            copy->m_vy[i] = m->m_vy[i];
            copy->m_vz[i] = m->m_vz[i];
        }
        copy->computeBox();
        for (int32_t i = m->vertexArrayLength() - 8; i < m->vertexArrayLength(); ++i) ASSERT_EQ(copy->m_vy[i], m->m_vy[i]);
    }
}

TEST_F(ModelFileTest, EmptyFileAndMissingFile) {
    load({0, 0, 0});
    EXPECT_EQ(materialCount(), 0);
    EXPECT_EQ(firstModel(), nullptr);
    loadModels("absent");
    EXPECT_EQ(firstModel(), nullptr);
}

TEST_F(ModelFileTest, UntexturedMaterialKeepsItsColour) {
    load(models::encodeModelFile(kOneMaterial, {triangle("a")}));
    ASSERT_EQ(materialCount(), 1);
    EXPECT_EQ(materialAt(0)->m_texture, nullptr);
    EXPECT_EQ(materialAt(0)->m_color, 0x123456u);
}

TEST_F(ModelFileTest, SameNameFindsTheLastLoaded) {
    ModelRecord second = triangle("twin");
    second.scale = 99;
    load(models::encodeModelFile(kOneMaterial, {triangle("twin"), second}));
    EXPECT_EQ(findModel("twin")->m_scale, 99);
}

TEST_F(ModelFileTest, MalformedModelsAreLeftOut) {
    struct Case {
        const char* what;
        void (*spoil)(ModelRecord&);
    };
    const Case cases[] = {
        {"vertex array shorter than 8", [](ModelRecord& m) { m.x.resize(5), m.y.resize(5), m.z.resize(5), m.u.resize(5), m.v.resize(5); }},
        {"corner past the aliases", [](ModelRecord& m) { m.f2 = {4}; }},
        {"negative corner", [](ModelRecord& m) { m.f0 = {-1}; }},
        {"alias of a box corner", [](ModelRecord& m) { m.alias = {5}; }},
        {"material past the table", [](ModelRecord& m) { m.material = {1}; }},
    };
    for (const Case& c : cases) {
        ModelRecord bad = triangle("bad");
        c.spoil(bad);
        load(models::encodeModelFile(kOneMaterial, {triangle("before"), bad, triangle("after")}));
        EXPECT_EQ(loadedNames(), (std::vector<std::string>{"after", "before"})) << c.what;
    }
}

TEST_F(ModelFileTest, ANameFromADamagedFileIsReportedEscaped) {
    ModelRecord bad = triangle("\x1B[2J\nV3dModel fine");
    bad.f0 = {-1};
    testing::internal::CaptureStderr();
    load(models::encodeModelFile(kOneMaterial, {bad}));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find('\x1B'), std::string::npos) << output;
    EXPECT_EQ(output.find("V3dModel \\x1B[2J\\x0AV3dModel fine left out: "), 0u) << output;
    // Its own line; the file, left without a model, is named on the next.
    EXPECT_EQ(output.find("Damaged model file"), output.find('\n') + 1) << output;
}

TEST_F(ModelFileTest, TheEndOfTheFileEndsTheList) {
    std::vector<uint8_t> bytes = models::encodeModelFile(kOneMaterial, {triangle("whole"), triangle("cut")});
    // Without its end marker the list still ends cleanly.
    bytes.resize(bytes.size() - 2);
    load(bytes);
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"cut", "whole"}));
    // A record cut short is left out.
    bytes.resize(bytes.size() - 3);
    load(bytes);
    EXPECT_EQ(loadedNames(), std::vector<std::string>{"whole"});
    // A count that claims more than the file holds is not believed.
    std::vector<uint8_t> liar = models::encodeModelFile(kOneMaterial, {triangle("liar")});
    const size_t lengthAt = 1 + 2 + 5 + 2 + 4 + 2 + 4 + 16;  // materials, name, scale and mount
    liar[lengthAt] = 0xFF;
    liar[lengthAt + 1] = 0xFF;
    load(liar);
    EXPECT_EQ(firstModel(), nullptr);
}

// A library of three pictures by name: 64 x 64, 64 x 32 and one for a texture that gets released.
class NamedPictures : public Vilib {
public:
    NamedPictures() : Vilib(nullptr, "none") {}
    int32_t indexOf(const char* name) override {
        for (int32_t i = 0; i < 3; ++i) {
            if (std::string(name) == kNames[i]) return i;
        }
        return -1;
    }
    Ref<Vpicture> getPicture(int32_t index) override {
        Ref<Vpicture> picture = make<Vpicture>();
        picture->m_width = 64;
        picture->m_height = index == 1 ? 32 : 64;
        picture->m_pixels = allocInt(picture->m_width * picture->m_height);
        picture->m_opaque = 1;
        return picture;
    }
    static constexpr const char* kNames[3] = {"stone", "strip", "wood"};
};

TEST_F(ModelFileTest, BindTexturesByNameAndPrefix) {
    const std::vector<models::Material> materials = {
        {"a", "stone", 0}, {"b", "strip", 0}, {"c", "wood", 0}, {"d", "missing", 0}};
    load(models::encodeModelFile(materials, {}));
    Ref<NamedPictures> library = make<NamedPictures>();
    bindTextures(library, nullptr);
    EXPECT_EQ(materialAt(0)->m_texture->m_sizeLog2, 6);
    EXPECT_EQ(materialAt(1)->m_texture->m_sizeLog2, 0);  // not square
    EXPECT_EQ(materialAt(1)->m_texture->m_pixels.length(), 64 * 32);
    EXPECT_FALSE(materialAt(2)->m_texture->m_pixels.empty());
    EXPECT_TRUE(materialAt(3)->m_texture->m_pixels.empty());
    // Textures beginning with the prefix give their texels back; the others keep theirs.
    bindTextures(library, "w");
    EXPECT_TRUE(materialAt(2)->m_texture->m_pixels.empty());
    EXPECT_FALSE(materialAt(0)->m_texture->m_pixels.empty());
}

TEST_F(ModelFileTest, ScaleModelScalesOnce) {
    load(models::encodeModelFile(kOneMaterial, {triangle("a")}));
    Ref<V3dModel> m = findModel("a");
    m->setMount(100, -200, 300);
    m->scaleModel(0x10000);
    EXPECT_EQ(m->m_scale, 0x10000);
    EXPECT_EQ(m->m_mountZ, 600);
    EXPECT_TRUE(m->m_scaled);
}

// Two faces meeting at a right angle along the edge 0-1: corner normals smooth or hard.
TEST_F(ModelFileTest, NormalsOfSmoothAndHardEdges) {
    ModelRecord m = triangle("fold");
    // Face 0 lies in z = 0 (normal +z), face 1 in x = 0 (normal -x), sharing vertices 0 (origin) and 2.
    m.x = {0, 100, 0, 0};
    m.y = {0, 0, 100, 0};
    m.z = {0, 0, 0, 100};
    m.u = m.v = {0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        m.x.push_back(0), m.y.push_back(0), m.z.push_back(0), m.u.push_back(0), m.v.push_back(0);
    }
    m.alias = {0, 2};
    m.f0 = {0, 0};
    m.f1 = {2, 2};
    m.f2 = {1, 3};
    m.material = {0, 0};
    ModelRecord hard = m;
    hard.name = "hard";
    hard.f0 = {0, 4};
    hard.f1 = {2, 5};
    load(models::encodeModelFile(kOneMaterial, {m, hard}));

    Ref<V3dModel> smooth = findModel("fold");
    computeNormals(smooth);
    // Shared corners average the two faces; the unshared ones keep their face's normal.
    EXPECT_NEAR(smooth->m_nx[0], -23170, 2);
    EXPECT_NEAR(smooth->m_nz[0], 23170, 2);
    EXPECT_EQ(smooth->m_nz[1], 32767);  // 1.0 clamped to the 16-bit range
    EXPECT_EQ(smooth->m_nx[3], -32768);
    EXPECT_EQ(smooth->m_ny[5], 0x7FFF);  // an alias no face uses

    Ref<V3dModel> creased = findModel("hard");
    computeNormals(creased);
    EXPECT_EQ(creased->m_nx[0], 0);
    EXPECT_EQ(creased->m_nz[0], 32767);
    EXPECT_EQ(creased->m_nx[4], -32768);
    EXPECT_EQ(creased->m_nz[4], 0);
    EXPECT_EQ(creased->m_shade.length(), 6);
}

}  // namespace
}  // namespace korvane
