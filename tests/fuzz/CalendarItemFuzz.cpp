// Any bytes as one item file of the calendar store: read, its texts and days read and changed,
// written and read again: nothing crashes and what is written is an item of the same kind.

#include "platform/calendar/CalendarStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CalendarItem> item = CalendarItem::FromICal(bytes);
    if (item == nullptr)
        return 0;
    item->GetUid();
    for (CalendarItemText which : {CalendarItemText::kSummary, CalendarItemText::kDescription}) {
        item->GetText(which);
        item->SetText(which, "Soldes\n12,00");
    }
    for (CalendarItemDay which : {CalendarItemDay::kStart, CalendarItemDay::kEnd, CalendarItemDay::kDue})
        item->GetDay(which);
    item->SetAllDay(!item->IsAllDay());
    item->SetDay(CalendarItemDay::kEnd, {2024, 3, 14});
    item->GetDay(CalendarItemDay::kEnd);
    const std::unique_ptr<CalendarItem> again = CalendarItem::FromICal(item->ToICal());
    if (again == nullptr || again->GetKind() != item->GetKind())
        std::abort();
    return 0;
}
