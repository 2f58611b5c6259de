// The data providers over the group's descriptors: third parties copied and pasted between two
// sets, and currencies exported to a file and read back.

#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"

#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPDataViewerResourceProvider.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "tests/model/descriptors/GroupDescriptorTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"
#include "platform/views/PlatformWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
        // Positions start at 1. The structure is handed the address of the resource's ID as its
        // record, not the address of the data, and reaches the fields through its set.
        std::int16_t id = set.GetIDAt(position, true);
        std::string record;
        for (std::int16_t n = 1; n <= fields; ++n) {
            Str255 text;
            structure.GetFieldText(&id, n, text, false);
            // The bar closes every field, empty ones included, so a text that slips into the
            // neighbouring field changes the string.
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

// Gives the provider tests French formats, an application, scripted answers to prompts and a
// keyboard under their control.
class ProvidersOverDescriptorsTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        testing_locale::ParisTest::SetUp();
        platform::EnsureApplication();
        // The lambda reads the member at each call, so a test can change the keys held at any
        // moment; 0 means none. It captures this fixture, which is why TearDown must remove it
        // before the fixture is destroyed.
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

// Fills the source with three parties that differ in type, town and target amount, one of them
// zero and one negative, and leaves the target set empty for pasting.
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
        // Zeroed first, so fields not set below have a definite value on the source side of the
        // comparisons.
        UserTiers tiers{};
        tiers.type = type;
        tiers.objectif = objectif;
        // Derived from the ID, giving 5, 10 and 15, so records pasted in the wrong order or mixed
        // up would differ.
        tiers.remise = static_cast<std::uint16_t>(id * 5);
        SetText(tiers.nom, name);
        SetText(tiers.facturation.ville, ville);
        SetText(tiers.email, "contact@exemple.fr");
        AddNamed(source.tiersSet, id, name, tiers);
    }

    // Indexes start at 1, and the 3 must follow the number of parties added in SetUp.
    CPRecordIndexes AllIndexes() {
        CPRecordIndexes indexes;
        for (unsigned int index = 1; index <= 3; ++index)
            indexes.AddItem(index);
        return indexes;
    }

    // Declaration order matters: the structures hold the addresses of the sets, and the providers
    // those of both, so each is built after what it points to and destroyed before it.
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
    // rfind from position 0 only asks whether the text starts with this. The first line must be a
    // record, not the column names.
    EXPECT_EQ(copied.rfind(Mac("Dupont SA\t"), 0), 0u) << copied;
    EXPECT_EQ(copied.find("Identifiant"), std::string::npos) << copied;

    targetProvider.Paste();
    EXPECT_EQ(Records(target.tiersSet, targetStructure, kTiersFields),
              Records(source.tiersSet, sourceStructure, kTiersFields));
}

// Here the last argument of WriteRecords is 1 and the text gains a line of names. That text goes
// to the clipboard by hand; were its first line pasted as a record, the target would hold four
// parties instead of three.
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

// A record loaded for its cells is read once; a change through the set is what the next cell
// shows and what a search finds, loaded again or not.
TEST_F(ThirdPartiesTest, ALoadedRecordChangedThroughTheSetShowsAndIsFoundByItsNewText) {
    constexpr std::int16_t kTownField = 18;
    CPDataViewer viewer(nullptr);
    viewer.SetDataProvider(&sourceProvider, false);
    // Looked up from the ID, so the test does not assume that resource 2 sits at index 2.
    const std::int32_t index = sourceProvider.GetRecordIndex(2);
    const auto townOf = [&] {
        Str255 text{};
        sourceProvider.GetCellText(index, kTownField, text);
        return Bytes(text);
    };
    // Searches, then turns the viewer's rows, numbered from 1, into record indexes, so results can
    // be compared whatever row a record is shown on.
    const auto found = [&](const std::string& text) {
        viewer.Find(P(text));
        CPArray_T<unsigned int> rows;
        viewer.GetRows(rows);
        std::vector<unsigned int> indexes;
        for (std::uint32_t row = 1; row <= rows.GetCount(); ++row) {
            unsigned int at = 0;
            rows.GetItem(row, at);
            indexes.push_back(at);
        }
        return indexes;
    };
    sourceProvider.LoadRecord(index);
    EXPECT_EQ(townOf(), Mac("Orléans"));
    // "orl" in lower case must match "Orléans", and no other party has it in its texts.
    EXPECT_EQ(found("orl"), std::vector<unsigned int>{static_cast<unsigned int>(index)});

    // Loaded again just before the change, so the provider may be holding the old town when the
    // set is modified behind it. A copy kept too long would still show Orléans.
    sourceProvider.LoadRecord(index);
    UserTiers tiers{};
    source.tiersSet.Get(2, tiers);
    SetText(tiers.facturation.ville, "Quimper");
    source.tiersSet.Set(2, tiers);
    // Read before any new load: the change alone must be enough. The same check follows after a
    // load.
    EXPECT_EQ(townOf(), "Quimper");
    sourceProvider.LoadRecord(index);
    EXPECT_EQ(townOf(), "Quimper");
    EXPECT_EQ(found("quim"), std::vector<unsigned int>{static_cast<unsigned int>(index)});
    // The old town must stop matching too, otherwise the search would still be working on the text
    // from before the change.
    EXPECT_TRUE(found("orl").empty());
}

// ---- Currencies through files -----------------------------------------------------------------

constexpr int kExportDialog = 960;
constexpr int kImportDialog = 961;
// Items of the export dialog: 4 lists the fields left out, 10 the fields to write. A double click
// sends a row to the other list.
constexpr std::int16_t kUnusedList = 4;
constexpr std::int16_t kUsedList = 10;

// Holds currencies in a source set and an empty target, each over its own storage, with files in a
// temporary folder as the only way between them.
class CurrenciesTest : public ProvidersOverDescriptorsTest {
protected:
    void AddCurrency(std::int16_t id, const std::string& code, double taux, double base, const std::string& monnaie,
                     const std::string& symbol) {
        Devise devise;
        devise.taux = taux;
        devise.base = base;
        SetText(devise.monnaie, monnaie);
        SetText(devise.symbol, symbol);
        AddNamed(source, id, code, devise);
    }

    static CPRecordIndexes Indexes(std::initializer_list<unsigned int> list) {
        CPRecordIndexes indexes;
        for (const unsigned int index : list)
            indexes.AddItem(index);
        return indexes;
    }

    // Each record's name, rates (as stored), currency and symbol, in the set's order.
    static std::vector<std::string> Fields(CPResourceSet& set, CPDataStructure& structure) {
        std::vector<std::string> records;
        for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
            std::int16_t id = set.GetIDAt(position, true);
            std::string record;
            for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
                OSType key, type;
                std::int32_t offset, size;
                structure.GetFieldInfo(n, key, type, offset, size);
                if (type == cp_field_type::kNumber) {
                    double value = 0;
                    structure.GetFieldData(&id, n, &value, true);
                    char digits[40];
                    // Seventeen significant digits tell any two doubles apart. The longest such
                    // text has 24 characters, so 40 bytes leave room for the bar and the
                    // terminator.
                    std::snprintf(digits, sizeof digits, "%.17g|", value);
                    record += digits;
                } else {
                    Str255 text;
                    structure.GetFieldText(&id, n, text, false);
                    record += Bytes(text) + "|";
                }
            }
            records.push_back(record);
        }
        return records;
    }

    // The storages come before the sets that use them, then the structures, then the providers, so
    // that no address outlives its object.
    testing_files::TempFolder folder;
    testing_sets::EncodedStorage storage;
    testing_sets::EncodedStorage targetStorage;
    CPResourceSet_T<Devise> source{&storage, FourCC("DEVI"), ConverterOf<Devise>()};
    CPResourceSet_T<Devise> target{&targetStorage, FourCC("DEVI"), ConverterOf<Devise>()};
    QLRDeviseDataStructure sourceStructure{&source};
    QLRDeviseDataStructure targetStructure{&target};
    CPDataViewerResourceProvider sourceProvider{&source, &sourceStructure};
    CPDataViewerResourceProvider targetProvider{&target, &targetStructure};
};

// Rows in the script count from 0. "Nom" leaves the first row of the used list, lands on row 1 of
// the other, and returns at the end, which makes it the last column of the file.
TEST_F(CurrenciesTest, TheExportAsksItsFormatAndFileAndWritesTheChosenColumns) {
    AddCurrency(1, "EUR", 1, 1, "Euro", "\xE2\x82\xAC");
    AddCurrency(2, "USD", 1.08123, 1, "Dollar am\xC3\xA9ricain", "$");
    AddCurrency(3, "CHF", 0.95, 1, "Franc suisse", "CHF");
    const std::string path = folder / "Devises.txt";
    // Longer than the export, so any of the old content left after the new text would show in the
    // comparison.
    testing_files::WriteFileText(path, std::string(5000, 'x'));

    // "Nom" goes back to the fields left out and comes again last.
    prompts.ExpectDialog(kExportDialog)
        .Look([](platform::DialogPort& panel) {
            Str255 title;
            panel.DialogPanel()->GetTitle(title);
            EXPECT_EQ(Bytes(title), "Format d'exportation");
        })
        .DoubleClickRow(kUsedList, 0)
        .DoubleClickRow(kUnusedList, 1)
        .Click(1);
    prompts.ExpectSaveFile(path);
    // Only USD and CHF are asked for; EUR must not appear in the file.
    sourceProvider.ExportToFile(Indexes({2, 3}));

    const testing_prompts::ShownPrompt& save = prompts.Shown().back();
    EXPECT_EQ(save.kind, testing_prompts::PromptKind::SaveFile);
    EXPECT_EQ(save.message, "Fichier d'exportation ?");
    EXPECT_EQ(save.text, "Ressources");
    // A line of names, then one line per record, each closed by \r. Rates have five decimals and a
    // comma, so 0.95 becomes 0,95000, and é is written as the Mac byte \x8E.
    EXPECT_EQ(testing_files::ReadFileText(path),
              "Taux\tBase\tMonnaie\tSymbol\tNom\r"
              "1,08123\t1,00000\tDollar am\x8Ericain\t$\tUSD\r"
              "0,95000\t1,00000\tFranc suisse\tCHF\tCHF\r");

    // Cancelled, at either question: the file stays.
    prompts.ExpectDialog(kExportDialog).PressEscape();
    // Escape ends the export at the first question, so no file answer is scripted.
    sourceProvider.ExportToFile(Indexes({1}));
    prompts.ExpectDialog(kExportDialog).Click(1);
    // No path stands for a cancelled file question.
    prompts.ExpectSaveFile(std::nullopt);
    sourceProvider.ExportToFile(Indexes({1}));
    // The file still begins with the first column of the completed export, so the cancelled ones
    // have not emptied it.
    EXPECT_EQ(testing_files::ReadFileText(path).substr(0, 5), "Taux\t");
}

TEST_F(CurrenciesTest, TwoHundredCurrenciesComeBackFromTheirFileFieldByField) {
    // Rates run through k * 7919 modulo 1000000, divided by 100000: 0.07919 for 1, 5.838 for 200.
    // No rate needs more than five decimals, so the written text loses nothing and the exact
    // comparison at the end can hold.
    for (std::int16_t k = 1; k <= 200; ++k) {
        char code[8];
        // Three digits with leading zeros, C001 to C200, so sorting by name gives the same order
        // as sorting by number.
        std::snprintf(code, sizeof code, "C%03d", k);
        // Five decimals, as the rates are written.
        AddCurrency(k, code, (k * 7919 % 1000000) / 100000.0, k % 9 + 1,
                    "Monnaie n\xC2\xB0" + std::to_string(k), std::string("\xC2\xA3") + std::to_string(k % 100));
    }
    CPRecordIndexes all;
    for (unsigned int index = 1; index <= 200; ++index)
        all.AddItem(index);
    const std::string path = folder / "Devises.txt";
    // The format is accepted as proposed, so the columns are the default ones.
    prompts.ExpectDialog(kExportDialog).Click(1);
    prompts.ExpectSaveFile(path);
    sourceProvider.ExportToFile(all);

    prompts.ExpectOpenFile(path);
    targetProvider.ImportFromFile();
    // Checked first and fatal, so a wrong count is reported alone instead of through two long
    // lists.
    ASSERT_EQ(target.CountResources(), 200);
    EXPECT_EQ(Fields(target, targetStructure), Fields(source, sourceStructure));
}

TEST_F(CurrenciesTest, AFileWithoutConstantColumnsOrEmptyImportsNothing) {
    struct Case {
        const char* what;
        std::string content;
        std::string alert;
    };
    // The first file has lines of two, three and two columns; the second has no line at all. Each
    // refusal has its own alert.
    const Case cases[] = {
        {"columns not constant", "EUR\t1\rUSD\t1,08\t1\rCHF\t0,95\r",
         "Nombre de colonnes du fichiers de donn\xC3\xA9" "es non constant\xC2\xA0!"},
        {"empty", "", "Aucune colonne de donn\xC3\xA9" "es dans le fichier \xC3\xA0 importer\xC2\xA0!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "Import.txt";
        testing_files::WriteFileText(path, c.content);
        prompts.ExpectOpenFile(path);
        // The alert is expected within the import dialog, which the successful import above does
        // not script.
        prompts.ExpectDialog(kImportDialog).ExpectAlert(c.alert);
        targetProvider.ImportFromFile();
        // Both cases share one target, so a record let in by the first would also be counted in
        // the second.
        EXPECT_EQ(target.CountResources(), 0);
    }
    // Cancelled: nothing read.
    prompts.ExpectOpenFile(std::nullopt);
    targetProvider.ImportFromFile();
}

}  // namespace
