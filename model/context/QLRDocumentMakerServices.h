#pragma once
// Filling a document template (a letter, bank details) with a document's values. The template
// filler comes with the document-making subsystem; until then nothing is filled. Tests install
// services of their own.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <functional>

class QLRUserPreferences;

// The value of a template variable by its name; false for a name it does not know.
using QLRDocumentVariableGetter = std::function<bool(ConstStringPtr name, StringPtr text)>;

class QLRDocumentMakerServices {
public:
    virtual ~QLRDocumentMakerServices() = default;

    // Writes the filled template into `target`; false when nothing was written.
    virtual bool FillDocumentTemplate(const CPFileSpec& modele, const CPFileSpec& target,
                                      const QLRDocumentVariableGetter& variables);
    // The page-layout panel on the shared print information for the group's printable of that
    // kind, which takes the layout when the user accepts.
    virtual void RunPageSetupFor(QLRUserPreferences* group, std::int16_t kind);
};

// The services in use: the installed ones, else those that fill nothing.
QLRDocumentMakerServices& GetDocumentMakerServices();
// Null puts the ones that fill nothing back.
void SetDocumentMakerServices(QLRDocumentMakerServices* services);
