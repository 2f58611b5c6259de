#pragma once
// The articles offered while a reference or a designation is typed in an invoice line: the
// group's articles whose name (or reference, or barcode) begins with what was typed, labelled by
// name and reference. It lives on the parent set, which must outlive it.

#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/CompanyRecords.h"

#include <cstdint>

class QLRArticlesSubResourceSet : public CPSubResourceSet_T<Article> {
public:
    // Match mode 0: the name; 1: the reference or the barcode. `showOther` adds the other one to
    // the label, in brackets. No filter text shows every article.
    QLRArticlesSubResourceSet(CPResourceSet* parent, bool catalogueOnly, std::uint8_t matchMode, bool showOther,
                              ConstStringPtr filterText = nullptr);

    // The list follows the text at once.
    void SetFilterText(ConstStringPtr text);

    bool Filter(ConstStringPtr name, const Article& article) override;
    // The label: the name (mode 0) or the reference (mode 1), then " [", the other, "]" when
    // asked, within 255 characters.
    StringPtr GetName(std::int16_t id, StringPtr name) override;

private:
    bool mCatalogueOnly;
    std::uint8_t mMatchMode;
    bool mShowOther;
    Str255 mFilterText = {0};
};
