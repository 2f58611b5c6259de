#pragma once
// Documents read back from tab-separated text: pasted from the clipboard, dropped on the list or
// imported from a file. Each record becomes a new document, followed by the records of its lines
// when its columns count them; a field that cannot be read is reported and the import goes on,
// but a line count that cannot be read refuses its record whole, with the line records after it.
// A document read is a copy: it starts without an account operation, and without a number another
// document of the group carries (that number names the other's printed file). A field between
// double quotes reads whole, its tabs and line ends included, as the copy writes it.

#include "app/business/sales/QLRUserFacturesActions.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>
#include <string>
#include <vector>

class CPFormattedStream;
class CPImExStructure;
class CPResourceSet;
class CPStream;

// The records of the group's lists the documents' texts named and the group lacked (an article
// of an unknown reference, a client, a payment mode…) are added with the documents: undo takes
// them away with the documents, redo puts them back under their ids.
class QLRUserFacturesImportAction : public QLRUserFacturesAction {
public:
    using QLRUserFacturesAction::QLRUserFacturesAction;

    // Every field in its order over the stream's text.
    bool ImportFromStream(CPStream& stream, bool namesLine);
    // True when at least one document was added.
    bool ImportRecords(CPImExStructure& fields, CPFormattedStream& text, bool namesLine);

    bool Undo() override;
    bool Redo() override;

private:
    struct AddedRecord {
        CPResourceSet* set;
        std::int16_t id;
        CPPString name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<AddedRecord> mAddedRecords;
};

// Command 14: the clipboard's text, after the question, or through the columns dialog with the
// option key.
class QLRUserFacturesPasteAction : public QLRUserFacturesImportAction {
public:
    QLRUserFacturesPasteAction(QLRUserFactures& module, bool chooseFormat);
    bool Do() override;
    bool ImportClipboard(CPImExStructure& fields);

private:
    bool mChooseFormat;
};

// Text dropped on the list (Mac Roman, records ended by CR).
class QLRUserFacturesDropAction : public QLRUserFacturesImportAction {
public:
    QLRUserFacturesDropAction(QLRUserFactures& module, std::string text);
    bool Do() override;

private:
    std::string mText;
};

// A text file, its columns matched by the user.
class QLRUserFacturesImportFileAction : public QLRUserFacturesImportAction {
public:
    QLRUserFacturesImportFileAction(QLRUserFactures& module, const CPFileSpec& file);
    bool Do() override;
    bool ImportFile(const CPFileSpec& file);

private:
    CPFileSpec mFile;
};
