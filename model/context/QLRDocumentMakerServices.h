#pragma once
// Filling a document template (a letter, bank details) with a document's values, and making a
// quote's, delivery note's or invoice's document from a text template. The template filler and
// the document maker come with the document-making subsystem; until then nothing is filled or
// made. Tests install services of their own.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <functional>

class CPCommandHandler;
class CPPrintFormat;
class QLRUserPreferences;

// The caller's document of a quote, delivery note or invoice: it makes the new document from a
// template that is not made by the document maker. Whether it adds an extension to the
// destination is its own business.
class QLRDocumentObject {
public:
    virtual ~QLRDocumentObject() = default;
    // The template (a file, or a folder document) copied to the destination; false when not.
    virtual bool CopyModele(const CPFileSpec& modele, const CPFileSpec& destination) = 0;
};

// The document object of a caller that has none of its own: the template, a file or a folder
// document, copied to the destination under the destination's name followed by the template's
// extension.
class QLRTemplateCopy : public QLRDocumentObject {
public:
    bool CopyModele(const CPFileSpec& modele, const CPFileSpec& destination) override;
};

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
    // The page-layout panel on the caller's settings, which take the layout when the user
    // accepts; false when cancelled.
    virtual bool RunPageLayout(CPPrintFormat& settings);
    // The text template run as a script (files it includes are looked for in `includes`, its
    // commands go to `handler`), laid out on the settings and written as a PDF file at `pdf`;
    // false when nothing was made.
    virtual bool MakeTextDocument(const CPFileSpec& modele, const CPFileSpec& includes, CPCommandHandler* handler,
                                  CPPrintFormat* settings, QLRDocumentObject& document, const CPFileSpec& pdf);
};

// The services in use: the installed ones, else those that fill nothing.
QLRDocumentMakerServices& GetDocumentMakerServices();
// Null puts the ones that fill nothing back.
void SetDocumentMakerServices(QLRDocumentMakerServices* services);
