// The data providers over the group's descriptors: third parties copied and pasted between two
// sets, and currencies exported to a file and read back.

#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"

#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPDataViewerResourceProvider.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "tests/model/descriptors/GroupDescriptorTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_group_descriptors;
using testing_prompts::ScriptedPrompts;

namespace {

constexpr OSType kText = FourCC("TEXT");

// Every record's fields 1 to `fields` as text, one string per record, in the set's order.
std::vector<std::string> Records(CPResourceSet& set, CPDataStructure& structure, std::int16_t fields) {
    std::vector<std::string> records;
    for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
        std::int16_t id = set.GetIDAt(position, true);
        std::string record;
        for (std::int16_t n = 1; n <= fields; ++n) {
            Str255 text;
            structure.GetFieldText(&id, n, text, false);
            record += Bytes(text) + "|";
        }
        records.push_back(record);
    }
    return records;
}

std::string Clipboard() {
    Handle text = nullptr;
    if (!PasteTextFromClipboard(kText, text))
        return "<none>";
    const std::string bytes = testing_stream::Content(text);
    platform::DisposeHandle(text);
    return bytes;
}

class ProvidersOverDescriptorsTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        testing_locale::ParisTest::SetUp();
        platform::EnsureApplication();
        platform::SetKeyModifierSource([this] { return modifiers; });
    }
    void TearDown() override {
        platform::SetKeyModifierSource(nullptr);
        testing_locale::ParisTest::TearDown();
    }

    ScriptedPrompts prompts;
    std::uint16_t modifiers = 0;
};

// ---- Third parties ---------------------------------------------------------------------------

// The fields a set alone can give back (the last four need the group's address books).
constexpr std::int16_t kTiersFields = 44;

class ThirdPartiesTest : public ProvidersOverDescriptorsTest {
protected:
    void SetUp() override {
        ProvidersOverDescriptorsTest::SetUp();
        AddTiers(1, "Dupont SA", 1, "Paris", 1250.5);
        AddTiers(2, "Béranger & fils", 2, "Orléans", 0);
        AddTiers(3, "Zoé Martin", 3, "Saint-Étienne", -12.25);
    }

    void AddTiers(std::int16_t id, const std::string& name, std::uint8_t type, const std::string& ville,
                  double objectif) {
        UserTiers tiers{};
        tiers.type = type;
        tiers.objectif = objectif;
        tiers.remise = static_cast<std::uint16_t>(id * 5);
        SetText(tiers.nom, name);
        SetText(tiers.facturation.ville, ville);
        SetText(tiers.email, "contact@exemple.fr");
        AddNamed(source.tiersSet, id, name, tiers);
    }

    CPRecordIndexes AllIndexes() {
        CPRecordIndexes indexes;
        for (unsigned int index = 1; index <= 3; ++index)
            indexes.AddItem(index);
        return indexes;
    }

    GroupLists source;
    GroupLists target;
    QLRTiersDataStructure sourceStructure{&source.tiersSet};
    QLRTiersDataStructure targetStructure{&target.tiersSet};
    CPDataViewerResourceProvider sourceProvider{&source.tiersSet, &sourceStructure};
    CPDataViewerResourceProvider targetProvider{&target.tiersSet, &targetStructure};
};

TEST_F(ThirdPartiesTest, CopiedWithoutTheOptionKeyTheyPasteIntoAnEmptySet) {
    sourceProvider.Copy(AllIndexes());
    const std::string copied = Clipboard();
    // Three lines of tabbed fields, no line of names.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\r'), 3) << copied;
    EXPECT_EQ(copied.rfind(Mac("Dupont SA\t"), 0), 0u) << copied;
    EXPECT_EQ(copied.find("Identifiant"), std::string::npos) << copied;

    targetProvider.Paste();
    EXPECT_EQ(Records(target.tiersSet, targetStructure, kTiersFields),
              Records(source.tiersSet, sourceStructure, kTiersFields));
}

TEST_F(ThirdPartiesTest, AFirstLineOfTheFieldNamesIsNotARecord) {
    CPHandleStream written(true, true);
    sourceProvider.WriteRecords(AllIndexes(), kText, written, 1);
    const std::string text = testing_stream::Content(written);
    EXPECT_EQ(text.rfind("Identifiant\tType\t", 0), 0u) << text;
    CopyTextToClipboard(kText, text.data(), static_cast<std::uint32_t>(text.size()));

    targetProvider.Paste();
    EXPECT_EQ(Records(target.tiersSet, targetStructure, kTiersFields),
              Records(source.tiersSet, sourceStructure, kTiersFields));
}

}  // namespace
