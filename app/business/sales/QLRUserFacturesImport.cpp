#include "app/business/sales/QLRUserFacturesImport.h"

#include "app/business/invoices/FactureTies.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPImExDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/GroupDescriptors.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

namespace texts = qlr_factures_texts;

constexpr OSType kImportTextType = FourCC("TEXT");
constexpr std::int16_t kImportErrors = cp_error_text::kList;
constexpr std::int16_t kCannotImport = 7;
// List 375: "Format de collage", "Coller"; list 353 item 28, the paste question.
constexpr std::int16_t kFormatTexts = 375;
constexpr std::int16_t kPasteTitle = 46;
constexpr std::int16_t kPasteButton = 47;
constexpr std::int16_t kPasteMessages = 353;
constexpr std::int16_t kPasteQuestion = 28;
constexpr std::int16_t kWaitCursor = 2;
// "Nombre lignes": the records of the document's lines follow its own.
constexpr std::int16_t kLineCountField = 61;

// "Impossible d'importer ^1 dans ^2 !", shown the way the failure came.
void TellRefusedField(ConstStringPtr text, ConstStringPtr name, std::int32_t code, bool warning) {
    CPPString message = CPPString::FromStringList(kImportErrors, kCannotImport);
    ReplaceParam(message, 1, text);
    ReplaceParam(message, 2, name);
    if (warning)
        ShowWarningAlert(message);
    else
        ShowErrorAlert(code, message);
}

// A column's name, the descriptor's field of that name (0 for none) and whether the descriptor's
// record holds that field (a document holds no line field, a line no document field).
struct ImportColumn {
    Str255 name;
    std::int16_t field = 0;
    bool held = false;
};

// Each column's field found by its name once, not again at every record.
std::vector<ImportColumn> MapColumns(CPDataStructure& descriptor, CPImExStructure& fields, std::int32_t columns) {
    std::vector<ImportColumn> mapped(static_cast<std::size_t>(std::max(columns, 0)));
    for (std::int32_t column = 1; column <= columns; ++column) {
        ImportColumn& entry = mapped[static_cast<std::size_t>(column - 1)];
        bool inUse = false;
        entry.name[0] = 0;
        if (!fields.GetFieldName(static_cast<std::int16_t>(column), entry.name, inUse) || entry.name[0] == 0 ||
            !descriptor.FindFieldByName(entry.name, entry.field)) {
            entry.field = 0;
            continue;
        }
        OSType key = 0;
        OSType type = 0;
        std::int32_t offset = 0;
        std::int32_t size = 0;
        descriptor.GetFieldInfo(entry.field, key, type, offset, size);
        entry.held = type != cp_field_type::kUndescribed;
    }
    return mapped;
}

// The texts of one record, at most one per column.
struct RecordTexts {
    struct Text {
        Str255 text;
    };
    std::vector<Text> fields;
};

// The current record's texts into `record`; the fields past the columns are passed over, so that
// the next record follows.
void ReadRecordTexts(CPFormattedStream& text, std::size_t columns, RecordTexts& record) {
    record.fields.clear();
    bool endOfRecord = false;
    while (record.fields.size() < columns && !endOfRecord) {
        RecordTexts::Text& field = record.fields.emplace_back();
        if (text.ReadField(field.text, endOfRecord))
            return;
    }
    while (!endOfRecord) {
        Str255 field;
        if (text.ReadField(field, endOfRecord))
            return;
    }
}

// A record holding no text in the columns of the record's own fields: a line's record where a
// document's is read.
bool HoldsNoField(const RecordTexts& record, const std::vector<ImportColumn>& columns) {
    for (std::size_t column = 0; column < record.fields.size(); ++column)
        if (columns[column].held && record.fields[column].text[0] != 0)
            return false;
    return true;
}

// One column's text into the record through the descriptor; false when refused, after saying so.
bool SetColumnText(CPDataStructure& descriptor, void* record, const ImportColumn& column, StringPtr text) {
    try {
        descriptor.SetFieldText(record, column.field, text);
        return true;
    } catch (const CPException& failure) {
        if (failure.GetCode() != 0)
            TellRefusedField(text, column.name, failure.GetCode(), false);
    } catch (std::int16_t code) {
        if (code != 0)
            TellRefusedField(text, column.name, code, false);
    } catch (...) {
        TellRefusedField(text, column.name, 0, true);
    }
    return false;
}

// The record's texts into the record, column by column, through the descriptor: only columns
// whose name is one of its fields; a refused text is told and the next column read. The column
// of `wholeField` is set first: refused, the record is refused whole and no other column is set
// (nothing it names is made). False then.
bool SetRecordTexts(CPDataStructure& descriptor, void* record, const std::vector<ImportColumn>& columns,
                    RecordTexts& texts, std::int16_t wholeField = 0) {
    const std::size_t count = texts.fields.size();
    std::size_t whole = count;
    for (std::size_t column = 0; column < count && wholeField != 0; ++column)
        if (columns[column].field == wholeField)
            whole = column;
    if (whole < count && !SetColumnText(descriptor, record, columns[whole], texts.fields[whole].text))
        return false;
    for (std::size_t column = 0; column < count; ++column)
        if (columns[column].field != 0 && column != whole)
            SetColumnText(descriptor, record, columns[column], texts.fields[column].text);
    return true;
}

// The group's lists a document's or a line's text may add a record to, by its name or its
// reference.
std::vector<CPResourceSet*> NamedLists(QLRUserPreferences& group) {
    std::vector<CPResourceSet*> sets;
    for (CPResourceSet* set : {group.GetArticles(), group.GetTiers(), group.GetModes(), group.GetAffaires(),
                               group.GetAffectations(), group.GetTauxTVA()})
        if (set != nullptr)
            sets.push_back(set);
    return sets;
}

std::set<std::int16_t> IdsIn(CPResourceSet& set) {
    std::set<std::int16_t> ids;
    const std::int32_t count = set.CountResources();
    for (std::int32_t position = 1; position <= count; ++position)
        ids.insert(set.GetIDAt(position, false));
    return ids;
}

// A failure of a paste, shown as the action handler shows one.
void TellPasteFailure(std::int32_t code, ConstStringPtr message) {
    if (message != nullptr && message[0] != 0)
        ShowErrorAlert(code, message);
    else
        ShowErrorAlertRes(code, cp_error_text::kList, cp_error_text::kGeneral);
}

}  // namespace

// ---- Reading documents ------------------------------------------------------------------------

bool QLRUserFacturesImportAction::ImportFromStream(CPStream& stream, bool namesLine) {
    QLRFactureDataStructure descriptor(&GetModule().GetUserPreferences());
    CPImExStructure fields(&descriptor, namesLine);
    CPQuotedTabCrStream text(stream);
    return ImportRecords(fields, text, namesLine);
}

bool QLRUserFacturesImportAction::ImportRecords(CPImExStructure& fields, CPFormattedStream& text, bool namesLine) {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    QLRFactureDataStructure descriptor(&group);
    QLRLigneFactureDataStructure lineDescriptor(&group);
    CPStackArrayLoad load(GetModule().GetRows());
    PushCursorKind(kWaitCursor);
    bool added = false;
    const std::vector<CPResourceSet*> lists = NamedLists(group);
    std::vector<std::set<std::int16_t>> before;
    for (CPResourceSet* set : lists)
        before.push_back(IdsIn(*set));
    try {
        QLRUserWritesHold hold(group);
        std::int32_t records = text.CountRecords(false);
        bool atEnd = false;
        std::int32_t columns = 0;
        if (records > 0 && text.GoToRecord(1))
            columns = text.CountFieldsInRecord(true, atEnd);
        // Records are read one after the other from the first: each read ends at the next.
        const std::int32_t first = namesLine ? 2 : 1;
        if (records >= first && !text.GoToRecord(first))
            records = 0;
        const std::vector<ImportColumn> documentColumns = MapColumns(descriptor, fields, columns);
        const std::vector<ImportColumn> lineColumns = MapColumns(lineDescriptor, fields, columns);
        // A copy starts without what is the original's own: its account operation and the
        // numbers that name its printed files.
        FactureNumbers numbers(group);
        // After a refused record, the records of its lines, passed over.
        bool refusedLines = false;
        RecordTexts texts;
        for (std::int32_t record = first; record <= records; ++record) {
            ReadRecordTexts(text, documentColumns.size(), texts);
            if (refusedLines && HoldsNoField(texts, documentColumns))
                continue;
            refusedLines = false;
            Facture facture = Facture::FromGroup(group);
            if (!SetRecordTexts(descriptor, &facture, documentColumns, texts, kLineCountField)) {
                refusedLines = true;
                continue;
            }
            for (std::uint32_t n = 1; n <= facture.CountLignes() && record < records; ++n) {
                ++record;
                LigneFacture ligne;
                ReadRecordTexts(text, lineColumns.size(), texts);
                SetRecordTexts(lineDescriptor, &ligne, lineColumns, texts);
                facture.SetLigne(n, ligne);
            }
            facture.header.compte = 0;
            facture.header.operation = 0;
            numbers.ClearCarried(facture.header);
            if (AddFacture(facture) != 0) {
                numbers.Add(facture.header);
                added = true;
            }
        }
        for (std::size_t n = 0; n < lists.size(); ++n)
            for (const std::int16_t id : IdsIn(*lists[n])) {
                if (before[n].count(id) != 0)
                    continue;
                AddedRecord record{lists[n], id, {}, std::vector<std::uint8_t>(lists[n]->GetResourceSize(id))};
                Str255 name{};
                lists[n]->GetName(id, name);
                record.name = CPPString::FromPString(name);
                lists[n]->Get(id, record.bytes.data(), static_cast<std::uint32_t>(record.bytes.size()));
                mAddedRecords.push_back(std::move(record));
            }
        hold.Write();
    } catch (...) {
        PopCursor();
        throw;
    }
    PopCursor();
    return added;
}

bool QLRUserFacturesImportAction::Undo() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    QLRUserChangesBatch batch(group);
    QLRUserWritesHold hold(group);
    const bool done = QLRUserFacturesAction::Undo();
    for (auto record = mAddedRecords.rbegin(); record != mAddedRecords.rend(); ++record)
        if (record->set->Exists(record->id))
            record->set->Remove(record->id);
    hold.Write();
    batch.End();
    return done;
}

bool QLRUserFacturesImportAction::Redo() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    QLRUserChangesBatch batch(group);
    QLRUserWritesHold hold(group);
    // The records first: the documents name them.
    for (AddedRecord& record : mAddedRecords)
        if (!record.set->Exists(record.id))
            record.set->Add(record.id, record.name.GetPtr(), record.bytes.data(),
                            static_cast<std::uint32_t>(record.bytes.size()));
    const bool done = QLRUserFacturesAction::Redo();
    hold.Write();
    batch.End();
    return done;
}

// ---- Paste ------------------------------------------------------------------------------------

QLRUserFacturesPasteAction::QLRUserFacturesPasteAction(QLRUserFactures& module, bool chooseFormat)
    : QLRUserFacturesImportAction(module, texts::kListActions, 5, texts::kListActions, 4), mChooseFormat(chooseFormat) {}

bool QLRUserFacturesPasteAction::ImportClipboard(CPImExStructure& fields) {
    Handle handle = nullptr;
    if (!PasteTextFromClipboard(kImportTextType, handle))
        return false;
    CPHandleStream stream = CPHandleStream::FromHandle(handle, true);
    CPQuotedTabCrStream text(stream);
    return ImportRecords(fields, text, false);
}

bool QLRUserFacturesPasteAction::Do() {
    try {
        if (!ClipboardHasType(kImportTextType))
            return false;
        QLRFactureDataStructure descriptor(&GetModule().GetUserPreferences());
        if (!mChooseFormat) {
            if (!AskOkCancelRes(kPasteMessages, kPasteQuestion))
                return false;
            CPImExStructure fields(&descriptor, false);
            return ImportClipboard(fields);
        }
        Handle handle = nullptr;
        if (!PasteTextFromClipboard(kImportTextType, handle))
            return false;
        CPHandleStream sample = CPHandleStream::FromHandle(handle, true);
        CPQuotedTabCrStream text(sample);
        CPImportDialog dialog(CPPString::FromStringList(kFormatTexts, kPasteTitle));
        dialog.SetOkButtonTitle(CPPString::FromStringList(kFormatTexts, kPasteButton));
        if (!dialog.RunOverText(text, descriptor))
            return false;
        CPImExDlgStructure fields(&dialog);
        return ImportClipboard(fields);
    } catch (const CPException& failure) {
        TellPasteFailure(failure.GetCode(), failure.GetMessage());
    } catch (std::int16_t code) {
        TellPasteFailure(code, nullptr);
    } catch (...) {
        ShowWarningAlertRes(cp_error_text::kList, cp_error_text::kGeneral);
    }
    return false;
}

// ---- Drop -------------------------------------------------------------------------------------

QLRUserFacturesDropAction::QLRUserFacturesDropAction(QLRUserFactures& module, std::string text)
    : QLRUserFacturesImportAction(module, texts::kListActions, 11, texts::kListActions, 10), mText(std::move(text)) {}

bool QLRUserFacturesDropAction::Do() {
    CPPtrStream stream(static_cast<const void*>(mText.data()), static_cast<std::uint32_t>(mText.size()));
    return ImportFromStream(stream, false);
}

// ---- Import of a file -------------------------------------------------------------------------

QLRUserFacturesImportFileAction::QLRUserFacturesImportFileAction(QLRUserFactures& module, const CPFileSpec& file)
    : QLRUserFacturesImportAction(module, texts::kListActions, 7, texts::kListActions, 6), mFile(file) {}

bool QLRUserFacturesImportFileAction::Do() {
    return ImportFile(mFile);
}

bool QLRUserFacturesImportFileAction::ImportFile(const CPFileSpec& file) {
    if (GetFileSpecType(file) != kImportTextType)
        return false;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    CPQuotedTabCrStream text(stream);
    QLRFactureDataStructure descriptor(&GetModule().GetUserPreferences());
    CPImportDialog dialog;
    if (!dialog.RunOverText(text, descriptor)) {
        stream.Close();
        return false;
    }
    text.SetPosition(0, CPStream::kFromStart);
    CPImExDlgStructure fields(&dialog);
    const bool added = ImportRecords(fields, text, fields.HasNamesInFirstLine());
    stream.Close();
    return added;
}
