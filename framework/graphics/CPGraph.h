#pragma once
// The data behind a chart: series of values indexed by item from 1, one label per item, and per
// series a name, a note and a colour. It knows nothing of drawing: the chart views listen to it
// and redraw on its 'GRAF' messages. Series and item numbers are 1-based; setters ignore numbers
// out of range but still broadcast, getters leave their outputs untouched.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// 'GRAF' messages of a graph, and what their parameter points to.
namespace cp_graph_message {
constexpr OSType kKind = FourCC("GRAF");
constexpr std::int32_t kSeriesCount = 1;    // i16 count
constexpr std::int32_t kSeriesTexts = 2;    // i16 series
constexpr std::int32_t kSeriesInfo = 3;     // i16 series
constexpr std::int32_t kValuesCleared = 4;  // i16 item count
constexpr std::int32_t kItemLabel = 5;      // the label
constexpr std::int32_t kValue = 6;          // two i16: series, item (0 for a cleared series)
}  // namespace cp_graph_message

// Labels, series names and notes are kept within this many characters.
constexpr int kGraphTextLength = 32;

struct CPGraphItem {
    double value = 0.0;
    RGBColor color;
};

struct CPGraphSerieInfos {
    unsigned char name[kGraphTextLength + 1] = {0};
    unsigned char note[kGraphTextLength + 1] = {0};
    RGBColor color;
};

struct CPGraphItemLabel {
    unsigned char text[kGraphTextLength + 1] = {0};
};

class CPGraph : public CPBroadcaster {
public:
    explicit CPGraph(std::int16_t seriesCount = 0);
    ~CPGraph() override;

    // Appends empty black series or deletes those above the count; broadcasts in every case.
    virtual void SetSeriesCount(std::int16_t count);
    virtual std::int16_t CountSeries();
    virtual void SetSeriesInfo(std::int16_t series, ConstStringPtr name, const RGBColor& color);
    virtual void GetSeriesName(std::int16_t series, StringPtr name);
    virtual void SetSeriesNote(std::int16_t series, ConstStringPtr note);
    virtual void GetSeriesNote(std::int16_t series, StringPtr note);
    virtual void GetSeriesColor(std::int16_t series, RGBColor& color);

    // Empties every series; the item count goes back to 0.
    virtual void ClearValues();
    virtual void ClearSeriesValues(std::int16_t series);
    // The largest item given a value since the last clearing.
    virtual std::int16_t GetItemCount();
    // Labels missing before the item are added empty.
    virtual void SetItemLabel(std::int16_t item, ConstStringPtr label);
    // Empty past the last label.
    virtual void GetItemLabel(std::int16_t item, StringPtr label);
    // Items missing before the item are added as black zeros.
    virtual void SetValue(std::int16_t series, std::int16_t item, const RGBColor& color, double value);
    // False, outputs untouched, when the series or the item does not exist.
    virtual bool GetValue(std::int16_t series, std::int16_t item, double& value, RGBColor& color);

    // Opens what lies behind a value; nothing here.
    virtual void ShowItemDetail(std::int16_t series, std::int16_t item);

private:
    using Values = CPArray_T<CPGraphItem>;

    bool HasSeries(std::int16_t series) { return series >= 1 && series <= CountSeries(); }
    // False, `infos` untouched, for a missing series.
    bool GetInfos(std::int16_t series, CPGraphSerieInfos& infos);
    void BroadcastSeries(std::int32_t number, std::int16_t series);
    void BroadcastValue(std::int16_t series, std::int16_t item);

    CPObjectArray_T<Values> mSeries{5};
    CPArray_T<CPGraphSerieInfos> mSeriesInfos{5};
    std::uint32_t mItemCount = 0;
    CPArray_T<CPGraphItemLabel> mItemLabels{5};
};
