// VAT rates exported through the export dialog's choice of columns, in tab-separated and CSV
// text, with and without the line of names, and imported back through the import dialog into an
// empty set.

#include "model/descriptors/GroupDescriptors.h"

#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "tests/model/descriptors/GroupDescriptorTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace testing_group_descriptors;
using testing_prompts::ScriptedPrompts;

namespace {

// ExpectDialog takes these two numbers; the ones below them name items within one dialog or the
// other.
constexpr int kExport = 960;
constexpr int kImport = 961;
constexpr std::int16_t kUnused = 4;
constexpr std::int16_t kFormatPopUp = 14;
constexpr std::int16_t kExportNames = 15;
constexpr std::int16_t kImportNames = 9;
constexpr std::int16_t kLinks = 10;
// The chosen fields are the first three of the VAT rate's table, which is why Records can simply
// read fields 1 to 3.
constexpr std::int16_t kChosenFields = 3;

// Serves both writing and reading, so the two sides agree on the separators. The semicolon leaves
// the comma free for decimals such as 5,5.
std::unique_ptr<CPFormattedStream> TextStream(std::int16_t format, CPStream& bytes) {
    if (format == 2)
        return std::make_unique<CPCSVStream>(bytes, ';', true);
    return std::make_unique<CPTabCrStream>(bytes, true);
}

class VatRatesRoundTripTest : public testing_locale::ParisTest {
protected:
    // Ids go up from 1 in the order of the calls. The fields not set here keep what a new TauxTVA
    // has; Records does not compare them.
    void AddRate(const std::string& name, double taux, const std::string& compte) {
        TauxTVA rate;
        rate.taux = taux;
        SetText(rate.noCompte, compte);
        AddNamed(source.tauxSet, ++lastID, name, rate);
    }

    // The chosen fields of every record (name, rate and account), in name order.
    std::vector<std::string> Records(CPResourceSet& set, CPDataStructure& structure) {
        std::vector<std::string> records;
        // Positions start at 1. The structure takes the address of the record's id, not of the
        // record.
        for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
            std::int16_t id = set.GetIDAt(position, true);
            std::string record;
            for (std::int16_t n = 1; n <= kChosenFields; ++n) {
                Str255 text;
                structure.GetFieldText(&id, n, text, false);
                record += Bytes(text) + "|";
            }
            records.push_back(record);
        }
        // Sorted so that the comparison does not depend on the order in which the import added the
        // records.
        std::sort(records.begin(), records.end());
        return records;
    }

    ScriptedPrompts prompts;
    GroupLists source;
    GroupLists target;
    std::int16_t lastID = 0;
};

// Each case goes the whole way: scripted export dialog, text, scripted import dialog, then a
// comparison of the two sets. The source set is shared by the four cases and is not changed by
// them.
TEST_F(VatRatesRoundTripTest, TheChosenColumnsComeBackThroughTheImportDialog) {
    AddRate("Normal", 20.0, "445710");
    AddRate("Réduit", 5.5, "445711");
    AddRate("Intermédiaire", 10.0, "445712");
    QLRTauxTVADataStructure sourceStructure(&source.tauxSet);

    struct Case {
        const char* name;
        std::int16_t format;
        bool namesLine;
    };
    for (const Case& c : {Case{"tab with names", 1, true}, Case{"tab without names", 1, false},
                          Case{"CSV with names", 2, true}, Case{"CSV without names", 2, false}}) {
        SCOPED_TRACE(c.name);
        // "Nom", "Taux" and "No de compte" chosen by double clicks, each then the unused list's
        // second row.
        ScriptedPrompts& exporting = prompts.ExpectDialog(kExport);
        // The same row serves three times because a chosen field leaves the unused list and the
        // next one moves up into its place.
        for (int field = 0; field < kChosenFields; ++field)
            exporting.DoubleClickRow(kUnused, 1);
        exporting.ChooseEntry(kFormatPopUp, c.format);
        // The box starts ticked, so a click is scripted only for the cases without names.
        if (!c.namesLine)
            exporting.Click(kExportNames);
        // Item 1 accepts the dialog, which makes Run return true below. The whole script has to be
        // ready before Run.
        exporting.Click(1);
        CPExportDialog exportDialog(P("Exporter"));
        for (std::int16_t n = 1; n <= sourceStructure.GetFieldCount(); ++n) {
            Str255 name;
            sourceStructure.GetFieldName(n, name);
            exportDialog.GetUnusedList()->AddRowText(name, false);
        }
        ASSERT_TRUE(exportDialog.Run());
        ASSERT_EQ(exportDialog.GetFormat(), c.format);
        CPImExDlgStructure chosen(&exportDialog);
        CPHandleStream bytes(true, true);
        std::unique_ptr<CPFormattedStream> written = TextStream(exportDialog.GetFormat(), bytes);
        source.tauxSet.ExportAll(*written, sourceStructure, chosen);
        // The search below starts at index 1 and goes back, so "Nom" can match only at index 0, as
        // in tab text, or at 1, after a CSV quote. The rate "Normal" cannot be mistaken for it, as
        // its third letter differs.
        const std::string text = testing_stream::Content(bytes);
        // A CSV field is quoted.
        EXPECT_EQ(text.rfind("Nom", 1) != std::string::npos, c.namesLine) << text;

        // New lists for each case, so that rates imported by the case before cannot make this one
        // pass.
        GroupLists emptyLists;
        QLRTauxTVADataStructure targetStructure(&emptyLists.tauxSet);
        CPHandleStream readBytes = testing_stream::Over(text);
        std::unique_ptr<CPFormattedStream> read = TextStream(c.format, readBytes);
        const std::int32_t records = read->CountRecords(true);
        ScriptedPrompts& importing = prompts.ExpectDialog(kImport);
        // With a line of names no link is scripted: the columns are matched by the names given to
        // LinkField below.
        if (!c.namesLine) {
            // The fields stand in the exported order; the user links them and says there are no
            // names.
            for (int row = 0; row < kChosenFields; ++row)
                importing.DoubleClickRow(kLinks, row);
            importing.Click(kImportNames);
        }
        importing.Click(1);
        CPImportDialog importDialog;
        // Made before the dialog runs but asked only afterwards, when it answers with the user's
        // choices.
        CPImExDlgStructure columns(&importDialog);
        importDialog.ImportRecord(1, *read);
        importDialog.SetColumnCount(targetStructure.GetFieldCount());
        // Two passes over the same names: the linking pass is complete before the other begins,
        // and the lists are balanced after both.
        for (const bool link : {true, false}) {
            for (std::int16_t n = 1; n <= targetStructure.GetFieldCount(); ++n) {
                Str255 name;
                targetStructure.GetFieldName(n, name);
                importDialog.LinkField(name, link);
            }
        }
        importDialog.BalanceLists();
        ASSERT_TRUE(importDialog.ImportRecords(records, *read));
        EXPECT_EQ(columns.HasNamesInFirstLine(), c.namesLine);
        emptyLists.tauxSet.ImportFromStream(*read, targetStructure, columns, false, false);
        EXPECT_EQ(Records(emptyLists.tauxSet, targetStructure), Records(source.tauxSet, sourceStructure));
    }
}

// A list of names and rates, as the lists we ship are, makes rates of the kind a new rate has
// ("Ventes de biens taux normal"): a rate of no kind feeds no line of the VAT statement.
TEST_F(VatRatesRoundTripTest, ImportedRatesTakeTheKindOfANewRate) {
    // The literal is split after \x8E because "d" is a hexadecimal digit and would otherwise be
    // read as part of the escape. 0x8E is "é" in Mac Roman; each record ends with a carriage
    // return.
    CPHandleStream bytes = testing_stream::Over("Taux normal 20 %\t20\rTaux r\x8E" "duit 5,5 %\t5,5\r");
    CPTabCrStream read(bytes, false);
    QLRTauxTVADataStructure structure(&target.tauxSet);
    // Without a dialog the columns follow the field table: the name first, then the rate. The text
    // has no line of names, hence two records from two lines.
    CPImExStructure columns(&structure, false);
    target.tauxSet.ImportFromStream(read, structure, columns, false, false);
    ASSERT_EQ(target.tauxSet.CountResources(), 2);
    for (const auto& [name, taux] : {std::pair<const char*, double>{"Taux normal 20 %", 20.0},
                                     {"Taux r\x8E" "duit 5,5 %", 5.5}}) {
        SCOPED_TRACE(name);
        TauxTVA rate;
        // Cleared first so that the kinds of 1 expected below must come from the stored record,
        // not from the values a new TauxTVA starts with.
        ClearRecord(rate);
        // The name is already in Mac Roman, so it goes through P without conversion.
        ASSERT_TRUE(target.tauxSet.GetByName(P(name), nullptr, &rate, sizeof rate));
        EXPECT_DOUBLE_EQ(rate.taux, taux);
        EXPECT_EQ(rate.affectation, 1);
        EXPECT_EQ(rate.typeOfTaux, 1);
        EXPECT_EQ(rate.typeOfTVA, 1);
        EXPECT_EQ(rate.immobilisation, 0);
    }
}

}  // namespace
