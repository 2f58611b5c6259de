#pragma once
// Documents read back from tab-separated text: pasted from the clipboard, dropped on the list or
// imported from a file. Each record becomes a new document, followed by the records of its lines
// when its columns count them; a field that cannot be read is reported and the import goes on.

#include "app/business/sales/QLRUserFacturesActions.h"
#include "framework/foundation/io/CPFileSpec.h"

#include <string>

class CPFormattedStream;
class CPImExStructure;
class CPStream;

class QLRUserFacturesImportAction : public QLRUserFacturesAction {
public:
    using QLRUserFacturesAction::QLRUserFacturesAction;

    // Every field in its order over the stream's text.
    bool ImportFromStream(CPStream& stream, bool namesLine);
    // True when at least one document was added.
    bool ImportRecords(CPImExStructure& fields, CPFormattedStream& text, bool namesLine);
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
