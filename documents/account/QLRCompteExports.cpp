// The account's operations as tab-separated text: a title line naming the columns, then a line
// per operation, followed by its split lines when the columns carry their count.

#include "documents/account/QLRCompte.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/OperationDescriptors.h"

#include <algorithm>

namespace {

// "Exportation d'opérations..."
constexpr std::int16_t kExportMessages = 353;
constexpr std::int16_t kExporting = 26;

}  // namespace

// A file already at this place is deleted and made anew, so no tail of a longer earlier text is
// left behind the new one. The tab-separated stream writes through the file's stream, which is
// closed only once the export is done.
void QLRCompte::ExportOperationsToFile(const CPFileSpec& file) {
    QLROpDataStructure descriptor(this);
    CPImExStructure columns(&descriptor, true);
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    if (stream.Exists())
        stream.Delete();
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    stream.SetPosition(0, CPStream::kFromStart);
    CPTabCrStream text(stream, true);
    ExportOperationsToStream(columns, text);
    stream.Close();
}

void QLRCompte::ExportOperationsToStream(CPImExStructure& columns, CPFormattedStream& text) {
    const std::int16_t count = columns.CountFields();
    if (columns.HasNamesInFirstLine() && count >= 1) {
        for (std::int16_t column = 1; column <= count; ++column) {
            Str255 name;
            bool inUse = false;
            // A column whose name is not given still gets an empty title, so the titles stay above
            // their own columns.
            if (!columns.GetFieldName(column, name, inUse))
                name[0] = 0;
            text.WriteField(name, column == count);
        }
    }
    CPDialDialog dialog(kExportMessages, kExporting, 0, 0);
    const std::int32_t total = CountOperations();
    std::int32_t done = 0;
    // Only operations are in total, while split lines are steps too: with 4 operations the fifth
    // step gives 5 * 100 / 4 = 125, held at 100.
    const auto step = [&] {
        ++done;
        // The split lines count too: the gauge stops at its end.
        dialog.SetProgress(total == 0 ? 0 : std::min(done * 100 / total, 100));
    };
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = FirstOperation(operation, position); more; more = NextOperation(operation, position)) {
        // The answer decides whether split lines follow; when it is false they are neither written
        // nor counted as steps.
        if (ExportOperationFields(operation, columns, text)) {
            SousOperation split;
            std::uint32_t splitPosition = 0;
            for (bool line = FirstSousOperation(operation, split, splitPosition); line;
                 line = NextSousOperation(operation, split, splitPosition)) {
                ExportSousOperationFields(split, columns, text);
                step();
            }
        }
        step();
    }
    // Fills the gauge even for an account without operations, where no step was taken.
    dialog.SetProgress(100);
}
