/*
 * Narrows a parent article set to what matches the typed text, and builds the label of each
 * article. Filter decides which articles belong, SetFilterText stores a new text and rebuilds the
 * list with it, and GetName reads the parent's record again for each label.
 */
#include "app/business/invoices/QLRArticlesSubResourceSet.h"

#include "framework/foundation/text/CPPString.h"
#include "model/records/RecordText.h"

namespace {

// The text's first characters, as many as the filter has, equal the filter, without regard to
// case or accents.
bool BeginsWithFilter(ConstStringPtr text, ConstStringPtr filter) {
    // A text shorter than the filter cannot match. Otherwise it is cut to the filter's length:
    // "Table" against "ta" compares "Ta" with "ta".
    return text[0] >= filter[0] && EqualPStrings(CPPString::FromPStringTruncated(text, filter[0]), filter, false);
}

}  // namespace

QLRArticlesSubResourceSet::QLRArticlesSubResourceSet(CPResourceSet* parent, bool catalogueOnly, std::uint8_t matchMode,
                                                     bool showOther, ConstStringPtr filterText)
    : CPSubResourceSet_T<Article>(parent), mCatalogueOnly(catalogueOnly), mMatchMode(matchMode), mShowOther(showOther) {
    if (filterText != nullptr)
        CopyPString(mFilterText, filterText, 255);
}

void QLRArticlesSubResourceSet::SetFilterText(ConstStringPtr text) {
    if (text != nullptr)
        CopyPString(mFilterText, text, 255);
    else
        mFilterText[0] = 0;
    // The text must be stored before the rebuild, which would otherwise filter on the old one.
    mItems.Invalidate();
    mItems.Build();
}

bool QLRArticlesSubResourceSet::Filter(ConstStringPtr name, const Article& article) {
    // Applies even when nothing has been typed.
    if (mCatalogueOnly && article.catalogue == 0)
        return false;
    if (mFilterText[0] == 0)
        return true;
    if (mMatchMode == 0)
        return BeginsWithFilter(name, mFilterText);
    return BeginsWithFilter(RecordText(article.reference), mFilterText) ||
           BeginsWithFilter(RecordText(article.codeBarre), mFilterText);
}

StringPtr QLRArticlesSubResourceSet::GetName(std::int16_t id, StringPtr name) {
    Article article;
    // An unreadable record is replaced by a default one, so the label is not built from half-read
    // data.
    if (!mParent->Exists(id) || !mParent->SafeGet(id, &article, sizeof article))
        article = Article();
    Str255 recordName = {0};
    if (mParent->Exists(id))
        mParent->GetName(id, recordName);
    const CPPString reference = RecordText(article.reference);
    CPPString label = mMatchMode == 1 ? reference : CPPString::FromPString(recordName);
    if (mShowOther) {
        label.Append(CPPString::FromCString(" ["));
        label.Append(mMatchMode == 1 ? CPPString::FromPString(recordName) : reference);
        label.Append(CPPString::FromCString("]"));
    }
    label.CopyTo(name);
    return name;
}
