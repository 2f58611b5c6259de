#pragma once
// The data behind a chart: series of values indexed by item from 1, one label per item, and per
// series a name, a note and a colour, with the extremes of the values and a decimal scale for the
// value axis kept up to date on demand. It knows nothing of drawing: the chart views listen to it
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

    // No series, no labels, no items; extremes 0 and 0. Nothing is broadcast.
    virtual void Clear();
    virtual void DeleteAllSeries();

    // Appends empty black series or deletes those above the count; broadcasts in every case.
    virtual void SetSeriesCount(std::int16_t count);
    virtual std::int16_t CountSeries();
    virtual void SetSeriesInfo(std::int16_t series, ConstStringPtr name, const RGBColor& color);
    virtual void GetSeriesName(std::int16_t series, StringPtr name);
    virtual void SetSeriesNote(std::int16_t series, ConstStringPtr note);
    virtual void GetSeriesNote(std::int16_t series, StringPtr note);
    virtual void GetSeriesColor(std::int16_t series, RGBColor& color);
    // The sum of the series' values, or of their absolute values; 0 for a missing series.
    virtual double GetSeriesTotal(std::int16_t series, bool absolute);
    // The same over items 1 to the last item.
    virtual double GetSeriesPartialTotal(std::int16_t series, std::int16_t lastItem, bool absolute);

    // Empties every series; the item count goes back to 0, the extremes to 0 and 0.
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
    // Keeps the item's colour, black for a new item.
    virtual void SetValueKeepColor(std::int16_t series, std::int16_t item, double value);
    // 1.0 when the value was found, else 0.0 with the value untouched.
    virtual double FindValue(std::int16_t series, std::int16_t item, double& value);

    // The extremes of all values; the range always holds 0 once recomputed.
    virtual double GetMinValue();
    virtual double GetMaxValue();
    // The value axis' ends: mantissa × 10^exponent, both ends sharing the exponent.
    virtual double GetScaleMin(std::int16_t& mantissa, std::uint16_t& exponent);
    virtual double GetScaleMax(std::int16_t& mantissa, std::uint16_t& exponent);

    // Opens what lies behind a value; nothing here.
    virtual void ShowItemDetail(std::int16_t series, std::int16_t item);

    // Recomputed only when a change made them stale.
    virtual void ComputeExtremes();
    virtual void ComputeScale();

private:
    using Values = CPArray_T<CPGraphItem>;

    bool HasSeries(std::int16_t series) { return series >= 1 && series <= CountSeries(); }
    // False, `infos` untouched, for a missing series.
    bool GetInfos(std::int16_t series, CPGraphSerieInfos& infos);
    void BroadcastSeries(std::int32_t number, std::int16_t series);
    void BroadcastValue(std::int16_t series, std::int16_t item);
    // Over items 1 to lastItem, clamped to the series' length.
    double SumValues(std::int16_t series, std::uint32_t lastItem, bool absolute);
    // Extremes and scale 0, both up to date.
    void SetEmptyRange();

    CPObjectArray_T<Values> mSeries{5};
    CPArray_T<CPGraphSerieInfos> mSeriesInfos{5};
    std::uint32_t mItemCount = 0;
    CPArray_T<CPGraphItemLabel> mItemLabels{5};
    // A new graph's range is -1 to 1; the values it gets widen it.
    double mMinValue = -1.0;
    double mMaxValue = 1.0;
    bool mExtremesValid = true;
    std::int16_t mScaleMinMantissa = 0;
    std::int16_t mScaleMaxMantissa = 0;
    std::uint16_t mScaleExponent = 0;
    bool mScaleValid = true;
};
