#include "framework/graphics/CPGraph.h"

#include "framework/foundation/text/CPPString.h"

CPGraph::CPGraph(std::int16_t seriesCount) {
    SetSeriesCount(seriesCount);
}

CPGraph::~CPGraph() {
    for (std::uint32_t i = 1; i <= mSeries.GetCount(); ++i)
        delete mSeries.GetObjectAt(i);
}

void CPGraph::SetSeriesCount(std::int16_t count) {
    const std::uint32_t wanted = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    while (mSeries.GetCount() < wanted) {
        mSeries.AddObject(new Values(5));
        mSeriesInfos.AddItem(CPGraphSerieInfos{});
    }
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

void CPGraph::ClearValues() {
    for (std::uint32_t i = 1; i <= mSeries.GetCount(); ++i)
        mSeries.GetObjectAt(i)->RemoveAll();
    mItemCount = 0;
    std::int16_t parameter = 0;
    BroadcastMessage(cp_graph_message::kKind, cp_graph_message::kValuesCleared, &parameter);
}

void CPGraph::ClearSeriesValues(std::int16_t series) {
    if (HasSeries(series))
        mSeries.GetObjectAt(series)->RemoveAll();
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
        while (mItemLabels.GetCount() + 1 < place)
            mItemLabels.AddItem(CPGraphItemLabel{});
        if (place <= mItemLabels.GetCount())
            mItemLabels.SetItem(place, stored);
        else
            mItemLabels.AddItem(stored);
    }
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
        } else {
            while (values.GetCount() + 1 < place)
                values.AddItem(CPGraphItem{});
            values.AddItem(stored);
            if (mItemCount < place)
                mItemCount = place;
        }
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

void CPGraph::ShowItemDetail(std::int16_t, std::int16_t) {}
