/*
 * Reads and writes mail templates, XML documents with a "mail" root holding a "subject" and a
 * "body", and finds them in a folder. Reading goes from file bytes to a parsed tree and reports
 * failure by returning false. Writing builds the whole document in memory, saves it to a temporary
 * sibling and then swaps that in, and reports failure by throwing. Subjects are Pascal strings of
 * at most 255 bytes, while bodies are handles resized to fit.
 */
#include "app/services/mail/QLRMailTemplates.h"

#include "app/services/mail/MailFiles.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/interchange/CPXMLTree.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr OSType kTemplateCreator = FourCC("ttxt");
constexpr OSType kTemplateType = FourCC("XML ");

CPPString TemplateTag(const char* name) {
    return CPPString::FromCString(name);
}

}  // namespace

// A missing "subject" or "body" element is no failure: its argument keeps its former content and
// the result is still true. A null body handle skips the body.
bool ReadMailTemplateBytes(std::string_view bytes, StringPtr subject, Handle body) {
    try {
        CPStackHandle block = CPStackHandle::FromBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        CPXMLDocument document(block.GetHandle());
        CPXMLNode* found = nullptr;
        if (!document.IsValid() || !document.GetChildOfKind(CPXMLTree::kElementKind, 1, found))
            return false;
        // The tree calls give a node through the raw pointer, and the unique_ptr frees it; the
        // same pointer can then receive the next node.
        const std::unique_ptr<CPXMLNode> root(found);
        Str255 name{};
        root->GetName(name);
        if (!EqualPStrings(name, TemplateTag("mail"), true))
            return false;
        // Both read before either is written: a failure changes nothing.
        std::optional<CPPString> subjectText;
        if (root->GetFirstChildNamed(TemplateTag("subject"), found)) {
            const std::unique_ptr<CPXMLNode> node(found);
            const CPStackHandle text = CPStackHandle::FromHandle(node->GetTextHandle(false));
            // A Pascal string has a single length byte, so a subject of 300 bytes is cut to 255.
            const std::uint32_t length = std::min<std::uint32_t>(platform::GetHandleSize(text.GetHandle()), 255);
            subjectText.emplace();
            if (length > 0)
                std::memcpy(subjectText->GetPtr() + 1, platform::HandleData(text.GetHandle()), length);
            subjectText->SetLength(static_cast<unsigned char>(length));
        }
        std::optional<CPStackHandle> bodyText;
        if (body != nullptr && root->GetFirstChildNamed(TemplateTag("body"), found)) {
            const std::unique_ptr<CPXMLNode> node(found);
            if (Handle text = node->GetTextHandle(false))
                bodyText.emplace(CPStackHandle::FromHandle(text));
        }
        // The body is written first because its resize can fail, and the subject must then still
        // be untouched. The data pointer is fetched after the resize, which may move the block.
        if (bodyText) {
            const std::uint32_t size = platform::GetHandleSize(bodyText->GetHandle());
            SetHandleSizeChecked(body, size);
            if (size > 0)
                std::memcpy(platform::HandleData(body), platform::HandleData(bodyText->GetHandle()), size);
        }
        if (subjectText)
            subjectText->CopyTo(subject);
        return true;
    } catch (...) {
        return false;
    }
}

bool ReadMailTemplate(const CPFileSpec& file, StringPtr subject, Handle body) {
    std::string bytes;
    return ReadMailFileBytes(file, bytes) && ReadMailTemplateBytes(bytes, subject, body);
}

void WriteMailTemplate(const CPFileSpec& file, ConstStringPtr subject, Handle body) {
    CPHandleStream text(true, true);
    {
        // Stands in for a null body. It is declared before the document so that it outlives the
        // writing of the values.
        CPStackHandle empty;
        CPXMLWriterDocument document(text, TemplateTag("mail"));
        document.Begin();
        // The values are attached to the document passed as their parent, and must exist before
        // WriteChildren for it to write them.
        new CPXMLWriterValue(&document, TemplateTag("subject"), subject, true, true);
        new CPXMLWriterValue(&document, TemplateTag("body"), body != nullptr ? body : empty.GetHandle(), false, true,
                             true);
        document.WriteChildren();
        document.End();
    }
    // Made whole beside the file, then put in its place: a failure leaves the former template.
    CPFileSpec made;
    // Outside the try block, since at this point there is no temporary file to delete.
    if (!MakeTemporarySibling(file, made))
        throw CPException::FromCode(platform::file_error::kIO);
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(made);
        stream.Create(kTemplateCreator, kTemplateType, false, false);
        stream.Open(CPFileStream::kWrite);
        std::uint32_t length = platform::GetHandleSize(text.GetHandle());
        // The lock keeps the block from moving while Write reads through its pointer.
        const CPStackHandleLock lock(text.GetHandle());
        stream.Write(lock.GetPtr(), length);
        stream.FlushData();
        // Closed before the exchange, so the file is complete and no longer held when it takes its
        // final place.
        stream.Close();
        if (!PutDocumentInPlace(made, file))
            throw CPException::FromCode(platform::file_error::kIO);
    } catch (...) {
        // The stream has already been destroyed by the time this runs, so the temporary file is no
        // longer open when it is deleted.
        DeleteFileSpec(made);
        throw;
    }
}

std::vector<CPFileSpec> ListMailTemplates(const CPFileSpec& folder) {
    CPArray_T<CPFileSpec> items;
    ListFolderItems(folder, items, false, false);
    std::vector<CPFileSpec> templates;
    // CPArray_T items are numbered from 1, hence the inclusive upper bound.
    for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
        CPFileSpec item;
        items.GetItem(n, item);
        if (IsVisibleFileSpec(item) && FileSpecNameEndsWith(item, TemplateTag(".xml"), true))
            templates.push_back(item);
    }
    return templates;
}

bool MailTemplateFile(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& file) {
    const CPPString extension = TemplateTag(".xml");
    CPPString fileName = CPPString::FromPString(name);
    // Text starts at byte 1 of a Pascal string: for "a.xml", 1 + 5 - 4 = 2 is where the extension
    // begins. The length test comes first so that a short name is not read before its start.
    const bool hasExtension = fileName.Length() >= extension.Length() &&
                              std::memcmp(fileName.GetPtr() + 1 + fileName.Length() - extension.Length(),
                                          extension.GetPtr() + 1, extension.Length()) == 0;
    if (!hasExtension) {
        // A name of 251 bytes still fits with its extension; 252 would make 256 and is refused.
        if (fileName.Length() + extension.Length() > 255)
            return false;
        fileName += extension;
    }
    return MakeSpecFromOutsideName(folder, fileName, file);
}
