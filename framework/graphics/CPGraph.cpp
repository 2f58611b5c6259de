/*
 * Stores chart values as one array per series and answers sums, extremes and a rounded axis scale
 * over them. Setters change the arrays, mark the derived figures stale where needed and broadcast;
 * the getters for extremes and scale recompute them at the next request. The scale is built on the
 * extremes, so whatever makes the extremes stale must make the scale stale too. The series array
 * runs parallel to the array of names, notes and colours, so both must grow and shrink together.
 */
#include "framework/graphics/CPGraph.h"

#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <cmath>
#include <limits>

CPGraph::CPGraph(std::int16_t seriesCount) {
    SetSeriesCount(seriesCount);
}

CPGraph::~CPGraph() {
    DeleteAllSeries();
    mItemLabels.RemoveAll();
}

void CPGraph::Clear() {
    DeleteAllSeries();
    mItemLabels.RemoveAll();
    mItemCount = 0;
    SetEmptyRange();
}

void CPGraph::DeleteAllSeries() {
    // Each removal moves the next series to place 1, so the loop keeps taking the first until none
    // is left. The value arrays come from new in SetSeriesCount, so each is deleted before its
    // pointer is dropped.
    while (mSeries.GetCount() > 0) {
        delete mSeries.GetObjectAt(1);
        mSeries.RemoveItemAt(1);
    }
    mSeriesInfos.RemoveAll();
}

void CPGraph::SetEmptyRange() {
    mMinValue = 0.0;
    mMaxValue = 0.0;
    // Marked valid, not stale: zeros are the right answer for a graph without values, and SetValue
    // can widen them from here.
    mExtremesValid = true;
    mScaleMinMantissa = 0;
    mScaleMaxMantissa = 0;
    mScaleExponent = 0;
    mScaleValid = true;
}

void CPGraph::SetSeriesCount(std::int16_t count) {
    const std::uint32_t wanted = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    while (mSeries.GetCount() < wanted) {
        mSeries.AddObject(new Values(5));
        mSeriesInfos.AddItem(CPGraphSerieInfos{});
    }
    // Series go from the end, so those that stay keep their numbers, and each takes its infos
    // entry with it.
    while (mSeries.GetCount() > wanted) {
        const std::uint32_t last = mSeries.GetCount();
        delete mSeries.GetObjectAt(last);
        mSeries.RemoveItemAt(last);
        mSeriesInfos.RemoveItemAt(last);
    }
    std::int16_t parameter = CountSeries();
    BroadcastMessage(cp_graph_message::kKind, cp_graph_message::kSeriesCount, &parameter);
}

std::int16_t CPGraph::CountSeries() {
    return static_cast<std::int16_t>(mSeries.GetCount());
}

void CPGraph::BroadcastSeries(std::int32_t number, std::int16_t series) {
    BroadcastMessage(cp_graph_message::kKind, number, &series);
}

void CPGraph::SetSeriesInfo(std::int16_t series, ConstStringPtr name, const RGBColor& color) {
    CPGraphSerieInfos infos;
    // The stored entry is read first so that the note, which is not set here, survives.
    if (GetInfos(series, infos)) {
        CopyPString(infos.name, name, kGraphTextLength);
        infos.color = color;
        mSeriesInfos.SetItem(series, infos);
    }
    BroadcastSeries(cp_graph_message::kSeriesTexts, series);
    BroadcastSeries(cp_graph_message::kSeriesInfo, series);
}

bool CPGraph::GetInfos(std::int16_t series, CPGraphSerieInfos& infos) {
    if (!HasSeries(series))
        return false;
    mSeriesInfos.GetItem(series, infos);
    return true;
}

void CPGraph::GetSeriesName(std::int16_t series, StringPtr name) {
    CPGraphSerieInfos infos;
    if (GetInfos(series, infos))
        CopyPString(name, infos.name, kGraphTextLength);
}

void CPGraph::SetSeriesNote(std::int16_t series, ConstStringPtr note) {
    CPGraphSerieInfos infos;
    if (GetInfos(series, infos)) {
        CopyPString(infos.note, note, kGraphTextLength);
        mSeriesInfos.SetItem(series, infos);
    }
    BroadcastSeries(cp_graph_message::kSeriesTexts, series);
}

void CPGraph::GetSeriesNote(std::int16_t series, StringPtr note) {
    CPGraphSerieInfos infos;
    if (GetInfos(series, infos))
        CopyPString(note, infos.note, kGraphTextLength);
}

void CPGraph::GetSeriesColor(std::int16_t series, RGBColor& color) {
    CPGraphSerieInfos infos;
    if (GetInfos(series, infos))
        color = infos.color;
}

double CPGraph::GetSeriesTotal(std::int16_t series, bool absolute) {
    // The largest count stands for no limit: SumValues clamps it to the series' length.
    return SumValues(series, std::numeric_limits<std::uint32_t>::max(), absolute);
}

double CPGraph::GetSeriesPartialTotal(std::int16_t series, std::int16_t lastItem, bool absolute) {
    return SumValues(series, lastItem < 0 ? 0 : static_cast<std::uint32_t>(lastItem), absolute);
}

double CPGraph::SumValues(std::int16_t series, std::uint32_t lastItem, bool absolute) {
    if (!HasSeries(series))
        return 0.0;
    const Values& values = *mSeries.GetObjectAt(series);
    const std::uint32_t last = std::min(values.GetCount(), lastItem);
    double total = 0.0;
    for (std::uint32_t i = 1; i <= last; ++i) {
        CPGraphItem item;
        values.GetItem(i, item);
        total += absolute ? std::fabs(item.value) : item.value;
    }
    return total;
}

void CPGraph::ClearValues() {
    // The series themselves stay, with their names, notes and colours, and so do the item labels.
    for (std::uint32_t i = 1; i <= mSeries.GetCount(); ++i)
        mSeries.GetObjectAt(i)->RemoveAll();
    mItemCount = 0;
    SetEmptyRange();
    std::int16_t parameter = 0;
    BroadcastMessage(cp_graph_message::kKind, cp_graph_message::kValuesCleared, &parameter);
}

void CPGraph::ClearSeriesValues(std::int16_t series) {
    if (HasSeries(series))
        mSeries.GetObjectAt(series)->RemoveAll();
    // The values removed may have held an extreme, so a rescan is due.
    mExtremesValid = false;
    mScaleValid = false;
    BroadcastValue(series, 0);
}

std::int16_t CPGraph::GetItemCount() {
    return static_cast<std::int16_t>(mItemCount);
}

void CPGraph::SetItemLabel(std::int16_t item, ConstStringPtr label) {
    CPGraphItemLabel stored;
    CopyPString(stored.text, label, kGraphTextLength);
    if (item >= 1) {
        const auto place = static_cast<std::uint32_t>(item);
        // Fills the gap up to the place before the item: with 2 labels and item 5, empty labels 3
        // and 4 are added here and label 5 is appended below.
        while (mItemLabels.GetCount() + 1 < place)
            mItemLabels.AddItem(CPGraphItemLabel{});
        if (place <= mItemLabels.GetCount())
            mItemLabels.SetItem(place, stored);
        else
            mItemLabels.AddItem(stored);
    }
    // Listeners get the copy cut to kGraphTextLength, even for an item below 1 that was not
    // stored.
    BroadcastMessage(cp_graph_message::kKind, cp_graph_message::kItemLabel, stored.text);
}

void CPGraph::GetItemLabel(std::int16_t item, StringPtr label) {
    if (item < 1 || static_cast<std::uint32_t>(item) > mItemLabels.GetCount()) {
        label[0] = 0;
        return;
    }
    CPGraphItemLabel stored;
    mItemLabels.GetItem(item, stored);
    CopyPString(label, stored.text, kGraphTextLength);
}

void CPGraph::BroadcastValue(std::int16_t series, std::int16_t item) {
    std::int16_t parameter[2] = {series, item};
    BroadcastMessage(cp_graph_message::kKind, cp_graph_message::kValue, parameter);
}

void CPGraph::SetValue(std::int16_t series, std::int16_t item, const RGBColor& color, double value) {
    if (HasSeries(series) && item >= 1) {
        Values& values = *mSeries.GetObjectAt(series);
        const auto place = static_cast<std::uint32_t>(item);
        const CPGraphItem stored{value, color};
        if (place <= values.GetCount()) {
            values.SetItem(place, stored);
            // The value replaced may have been an extreme.
            mExtremesValid = false;
        } else {
            // An appended value can only widen the range, so the extremes are updated in place
            // without a scan. The zeros used as padding need no check, because the range already
            // includes 0.
            while (values.GetCount() + 1 < place)
                values.AddItem(CPGraphItem{});
            values.AddItem(stored);
            // The longest series decides the item count, so a shorter one leaves it alone.
            if (mItemCount < place)
                mItemCount = place;
            mMinValue = std::min(mMinValue, value);
            mMaxValue = std::max(mMaxValue, value);
        }
        mScaleValid = false;
    }
    BroadcastValue(series, item);
}

bool CPGraph::GetValue(std::int16_t series, std::int16_t item, double& value, RGBColor& color) {
    if (!HasSeries(series) || item < 1)
        return false;
    const Values& values = *mSeries.GetObjectAt(series);
    if (static_cast<std::uint32_t>(item) > values.GetCount())
        return false;
    CPGraphItem stored;
    values.GetItem(item, stored);
    value = stored.value;
    color = stored.color;
    return true;
}

void CPGraph::SetValueKeepColor(std::int16_t series, std::int16_t item, double value) {
    double former = 0.0;
    // GetValue leaves the colour alone for a missing item, which is how a new item ends up black.
    RGBColor color{0, 0, 0};
    GetValue(series, item, former, color);
    SetValue(series, item, color, value);
}

double CPGraph::FindValue(std::int16_t series, std::int16_t item, double& value) {
    RGBColor color;
    return GetValue(series, item, value, color) ? 1.0 : 0.0;
}

double CPGraph::GetMinValue() {
    ComputeExtremes();
    return mMinValue;
}

double CPGraph::GetMaxValue() {
    ComputeExtremes();
    return mMaxValue;
}

double CPGraph::GetScaleMin(std::int16_t& mantissa, std::uint16_t& exponent) {
    ComputeScale();
    mantissa = mScaleMinMantissa;
    exponent = mScaleExponent;
    return mantissa * std::pow(10.0, exponent);
}

double CPGraph::GetScaleMax(std::int16_t& mantissa, std::uint16_t& exponent) {
    ComputeScale();
    mantissa = mScaleMaxMantissa;
    exponent = mScaleExponent;
    return mantissa * std::pow(10.0, exponent);
}

void CPGraph::ShowItemDetail(std::int16_t, std::int16_t) {}

void CPGraph::ComputeExtremes() {
    if (mExtremesValid)
        return;
    // Starting from 0 instead of the first value keeps 0 in the range: values 3 and 7 give 0 to 7.
    mMinValue = 0.0;
    mMaxValue = 0.0;
    for (std::uint32_t s = 1; s <= mSeries.GetCount(); ++s) {
        const Values& values = *mSeries.GetObjectAt(s);
        for (std::uint32_t i = 1; i <= values.GetCount(); ++i) {
            CPGraphItem item;
            values.GetItem(i, item);
            mMinValue = std::min(mMinValue, item.value);
            mMaxValue = std::max(mMaxValue, item.value);
        }
    }
    mExtremesValid = true;
}

void CPGraph::ComputeScale() {
    if (mScaleValid)
        return;
    // Going through the getters brings stale extremes up to date first. Each end is then divided
    // until its size is below 10, counting the powers of ten taken out: 250 becomes 2.5 with
    // exponent 2.
    double low = GetMinValue();
    double high = GetMaxValue();
    std::uint16_t lowExponent = 0;
    while (low <= -10) {
        low /= 10;
        ++lowExponent;
    }
    std::uint16_t highExponent = 0;
    while (high >= 10) {
        high /= 10;
        ++highExponent;
    }
    // Rounding outwards keeps the values inside the axis: 2.5 becomes 3 and -4.2 becomes -5. A
    // mantissa may reach 10, as 9.5 does.
    mScaleMinMantissa = static_cast<std::int16_t>(std::floor(low));
    mScaleMaxMantissa = static_cast<std::int16_t>(std::ceil(high));
    // Both ends must share one exponent, and the larger wins. Values from -3 to 250 give exponents
    // 0 and 2, so the axis runs from -1 to 3 at exponent 2, that is -100 to 300. Values from -4200
    // to 60 give -5000 to 1000 in the same way.
    if (lowExponent == highExponent) {
        mScaleExponent = lowExponent;
    } else if (lowExponent < highExponent) {
        // The smaller end shrinks to one unit of the larger end's power.
        mScaleExponent = highExponent;
        mScaleMinMantissa = -1;
    } else {
        mScaleExponent = lowExponent;
        mScaleMaxMantissa = 1;
    }
    mScaleValid = true;
}
