#pragma once
// E-mail templates: files "<name>.xml" in a templates folder, an XML document in UTF-8 whose root
// "mail" holds the elements "subject" and "body". The send-mail dialog saves and loads them; the
// e-mailing of payment notices and sales documents reads them.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <string_view>
#include <vector>

// For a well-formed file whose root is "mail": `subject` takes the "subject" element's text (255
// characters at most) and `body` (when not null) the "body" element's, each only when the file has
// that element; true. False, and nothing changed, for any other file or one that cannot be read.
bool ReadMailTemplate(const CPFileSpec& file, StringPtr subject, Handle body);
// The same over the file's bytes.
bool ReadMailTemplateBytes(std::string_view bytes, StringPtr subject, Handle body);

// Writes the template in place of any file of that name, whole or not at all; file errors are
// thrown as CPException.
void WriteMailTemplate(const CPFileSpec& file, ConstStringPtr subject, Handle body);

// The templates of the folder in its order: the files whose name ends in ".xml", folders left out.
std::vector<CPFileSpec> ListMailTemplates(const CPFileSpec& folder);

// The file of a template named by the user: the name made one item of the folder (a "/" cannot
// lead elsewhere), ".xml" appended when it does not end with it. False when no file can bear it.
bool MailTemplateFile(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& file);
