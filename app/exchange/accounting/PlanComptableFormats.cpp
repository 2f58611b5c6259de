/*
 * Reads and writes charts of accounts, one account per call, in the layout chosen by the settings'
 * formatPlan. On import CanReadPlanComptable rewinds the stream and checks its shape, then each
 * call of ReadPlanComptableCompte takes one record from the current position and answers false
 * when it gets none. On export the header comes first, then one record per account. The stream's
 * position is the only state carried from call to call, so a reader has to consume its record to
 * the end. Four layouts hold just a number and a title; the text layout follows the caller's list
 * of fields.
 */
#include "app/exchange/accounting/PlanComptableFormats.h"

#include "app/exchange/accounting/ComptaFileText.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/AccountingDescriptors.h"
#include "model/records/AccountingRecords.h"

#include <string>

namespace chart = qlr_chart_format;

namespace {

constexpr std::int16_t kImportErrors = 258;
constexpr std::int16_t kCannotImport = 7;
constexpr std::uint8_t kLineFeed = 10;

// Compares positions without reading, so it can be asked before each byte or field.
bool AtStreamEnd(CPStream& stream) {
    return stream.GetPosition() >= stream.GetSize();
}

// The field passes through a Str255, so a value holds at most 255 bytes. The answer is always
// true; the end of the record is told by endOfRecord.
bool ReadChartField(CPFormattedStream& stream, std::string& value, bool& endOfRecord) {
    Str255 text;
    stream.ReadField(text, endOfRecord);
    value = qlr_compta::Bytes(text);
    return true;
}

// Fields from the position to the end of the record, read and dropped.
void SkipRestOfRecord(CPFormattedStream& stream, bool endOfRecord) {
    std::string ignored;
    // When the last field read already closed the record nothing is consumed, which keeps the next
    // account from being swallowed.
    while (!endOfRecord && !AtStreamEnd(stream))
        ReadChartField(stream, ignored, endOfRecord);
}

bool ReadCielMac(CPStream& stream, CPComptaCompte& account) {
    CPTabCrStream tab(stream, false);
    bool atEnd = false;
    // A record without exactly three fields is refused before the account is touched. The fields
    // are read after the count, from the place where the count leaves the stream.
    if (AtStreamEnd(stream) || tab.CountFieldsInRecord(true, atEnd) != 3)
        return false;
    std::string ignored, number, title;
    bool endOfRecord = false;
    // The first of the three fields has no place in the account; it is read only to reach the
    // number.
    ReadChartField(tab, ignored, endOfRecord);
    ReadChartField(tab, number, endOfRecord);
    ReadChartField(tab, title, endOfRecord);
    qlr_compta::SetFieldText(account.numero, sizeof account.numero, number);
    qlr_compta::SetFieldText(account.intitule, sizeof account.intitule, title);
    return true;
}

bool ReadEBP(CPStream& stream, CPComptaCompte& account) {
    CPCSVStream csv(stream, ',', false);
    bool atEnd = false;
    // Two fields are enough, and what follows them is dropped below so that the next call starts
    // on a new record.
    if (AtStreamEnd(stream) || csv.CountFieldsInRecord(true, atEnd) <= 1)
        return false;
    std::string number, title;
    bool endOfRecord = false;
    ReadChartField(csv, number, endOfRecord);
    ReadChartField(csv, title, endOfRecord);
    qlr_compta::SetFieldText(account.numero, sizeof account.numero, number);
    qlr_compta::SetFieldText(account.intitule, sizeof account.intitule, title);
    SkipRestOfRecord(csv, endOfRecord);
    return true;
}

// Bytes up to and including the next LF; false when the stream ends first.
bool SkipChartLine(CPStream& stream) {
    while (!AtStreamEnd(stream)) {
        if (stream.ReadByte() == kLineFeed)
            return true;
    }
    return false;
}

// On false, bytes holds what could be read before the end.
bool ReadChartBytes(CPStream& stream, std::size_t count, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (AtStreamEnd(stream))
            return false;
        bytes.push_back(static_cast<char>(stream.ReadByte()));
    }
    return true;
}

std::string WithoutTrailingBlanks(std::string text) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool ReadCEGI(CPStream& stream, CPComptaCompte& account) {
    // Looks for a line whose first byte is P; a line starting with another letter is skipped up to
    // its LF.
    for (;;) {
        if (AtStreamEnd(stream))
            return false;
        if (stream.ReadByte() == 'P')
            break;
        if (!SkipChartLine(stream))
            return false;
    }
    std::string skipped, number, title;
    // After the P come one byte, 8 of number, one byte and 24 of title, 35 bytes in all with the
    // P. The account is written only once they have all been read, so a truncated line leaves it
    // unchanged.
    if (!ReadChartBytes(stream, 1, skipped) || !ReadChartBytes(stream, 8, number) ||
        !ReadChartBytes(stream, 1, skipped) || !ReadChartBytes(stream, 24, title))
        return false;
    // Only blanks are removed: a number filled with zeros, such as 41100000, keeps them.
    qlr_compta::SetFieldText(account.numero, sizeof account.numero, WithoutTrailingBlanks(number));
    qlr_compta::SetFieldText(account.intitule, sizeof account.intitule, WithoutTrailingBlanks(title));
    // The answer is ignored because the last line may end without an LF and its account is still
    // good.
    SkipChartLine(stream);
    return true;
}

// Sets one column and reports a failure to the user without passing it on, so the remaining
// columns of the record are still read.
void SetChartColumn(CPComptaCompteStructure& descriptor, CPComptaCompte& account, std::int16_t n,
                    StringPtr text, ConstStringPtr fieldName) {
    // A copy for the message, since the descriptor receives the text through a pointer it may
    // write to.
    Str255 read;
    CopyPString(read, text, 255);
    try {
        descriptor.SetFieldText(&account, n, text);
    } catch (const CPException& error) {
        // An exception with code 0 is passed over in silence.
        if (error.GetCode() != 0)
            ShowErrorAlert(error.GetCode(), error.GetMessage());
    } catch (...) {
        CPPString message = CPPString::FromStringList(kImportErrors, kCannotImport);
        // The warning names the refused value first, then the field it was meant for.
        ReplaceParam(message, 1, read);
        ReplaceParam(message, 2, fieldName);
        ShowWarningAlert(message);
    }
}

bool ReadTexte(CPStream& stream, CPComptaCompte& account, CPImExStructure* fields) {
    if (AtStreamEnd(stream))
        return false;
    CPTabCrStream tab(stream, false);
    CPComptaCompteStructure descriptor;
    bool endOfRecord = false;
    // The value is read before the column is looked up, so a column that is unnamed or unknown to
    // the descriptor is consumed and the next ones stay in step. Without a field list the whole
    // record is consumed and the account left as it was.
    for (std::int16_t column = 1; !endOfRecord; ++column) {
        std::string value;
        ReadChartField(tab, value, endOfRecord);
        // A record made of a single empty field, as a blank line gives, counts as no account.
        if (column == 1 && endOfRecord && value.empty())
            return false;
        Str255 name;
        bool inUse = false;
        std::int16_t n = 0;
        if (fields == nullptr || !fields->GetFieldName(column, name, inUse) || name[0] == 0 ||
            !descriptor.FindFieldByName(name, n))
            continue;
        Str255 text;
        // Blanks are removed on both sides before the descriptor interprets the text.
        qlr_compta::ToPString(qlr_compta::Trimmed(value), text);
        SetChartColumn(descriptor, account, n, text, name);
    }
    return true;
}

}  // namespace

// The rewind makes the check independent of what was read before. The two delimited layouts are
// judged by the field count of their first record, with the same limits as their readers; the next
// two are accepted without looking at the content. Formats not listed, kCoala among them, can't be
// imported.
bool CanReadPlanComptable(const QLRImportComptableInfos& settings, CPStream& stream, CPImExStructure* /*fields*/) {
    stream.SetPosition(0, CPStream::kFromStart);
    bool atEnd = false;
    switch (settings.formatPlan) {
    case chart::kCielMac: {
        CPTabCrStream tab(stream, false);
        return tab.CountFieldsInRecord(true, atEnd) == 3;
    }
    case chart::kEBP: {
        CPCSVStream csv(stream, ',', false);
        return csv.CountFieldsInRecord(true, atEnd) > 1;
    }
    case chart::kCEGI:
    case chart::kTexte:
        return true;
    default:
        return false;
    }
}

bool ReadPlanComptableCompte(const QLRImportComptableInfos& settings, CPStream& stream, CPComptaCompte& account,
                             CPImExStructure* fields) {
    switch (settings.formatPlan) {
    case chart::kCielMac:
        return ReadCielMac(stream, account);
    case chart::kEBP:
        return ReadEBP(stream, account);
    case chart::kCEGI:
        return ReadCEGI(stream, account);
    case chart::kTexte:
        return ReadTexte(stream, account, fields);
    default:
        return false;
    }
}

// No import layout needs closing work.
void EndPlanComptableImport(const QLRImportComptableInfos&, CPStream&, CPImExStructure*) {}

// Only the text layout has a header line, and only when at least one field is listed.
void WritePlanComptableHeader(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields) {
    if (settings.formatPlan != chart::kTexte || fields == nullptr || fields->CountFields() < 1)
        return;
    CPTabCrStream tab(stream, true);
    CPComptaCompteStructure descriptor;
    const std::int16_t count = fields->CountFields();
    for (std::int16_t column = 1; column <= count; ++column) {
        Str255 name;
        bool inUse = false;
        // A column whose name can't be had still gets an empty field, so the header has as many
        // fields as the list.
        if (!fields->GetFieldName(column, name, inUse))
            name[0] = 0;
        std::int16_t n = 0;
        // A name the descriptor knows is replaced by the descriptor's own form of it; an unknown
        // one is written as given.
        if (name[0] != 0 && descriptor.FindFieldByName(name, n))
            descriptor.GetFieldName(n, name);
        tab.WriteField(name, column == count);
    }
}

void WritePlanComptableCompte(const CPComptaCompte& account, const QLRExportComptableInfos& settings,
                              CPStream& stream, CPImExStructure* fields) {
    using namespace qlr_compta;
    const std::string number = Bytes(account.numero);
    const std::string title = Bytes(account.intitule);
    switch (settings.formatPlan) {
    case chart::kCielMac: {
        CPTabCrStream tab(stream, true);
        // The empty first field makes up the three that ReadCielMac requires and is the one it
        // drops.
        WriteField(tab, "", false);
        WriteField(tab, number, false);
        WriteField(tab, title, true);
        break;
    }
    case chart::kEBP: {
        CPCSVStream csv(stream, ',', false);
        WriteField(csv, number, false);
        WriteField(csv, ToWindows(title), false);
        // Eight empty fields bring the record to ten; the last one ends it.
        for (int i = 1; i <= 8; ++i)
            WriteField(csv, "", i == 8);
        break;
    }
    case chart::kCEGI:
        WriteBytes(stream, "P " + PadRight(Cut(OneLine(number), 8), 8, '0') + " " +
                               PadRight(ToDOS(OneLine(title)), 24) + "\r\n");
        break;
    case chart::kCoala: {
        CPTabCrStream tab(stream, false);
        WriteField(tab, number, false);
        // The title is cut at 40 bytes, while the number goes out whole.
        WriteField(tab, Cut(title, 40), true);
        break;
    }
    case chart::kTexte:
        // Same condition as for the header: without listed fields neither header nor accounts are
        // written.
        if (fields != nullptr && fields->CountFields() >= 1) {
            CPTabCrStream tab(stream, true);
            CPComptaCompteStructure descriptor;
            WriteRecordFields(descriptor, &account, *fields, tab, true, 0);
        }
        break;
    default:
        break;
    }
}

void EndPlanComptableExport(const QLRExportComptableInfos&, CPStream&, CPImExStructure*) {}
