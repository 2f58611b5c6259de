#pragma once
// The calendar model through which the program writes events and to-dos into the system's
// calendars (the bases' answers: nothing stored, nothing found), and the month view: one month as
// a grid of seven columns (Monday first) under a 22-point band of weekday names, six weeks high,
// with today marked and a selected day the mouse moves. Rows and columns count from 1.

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPView.h"

#include <cstdint>
#include <functional>
#include <memory>

class CPCommandHandler;

class CPCalendarItem {
public:
    virtual ~CPCalendarItem() = default;
    // The system's own item; none here.
    virtual void* GetPlatformItem();
    // The item's unique identifier.
    virtual StringPtr GetUID(StringPtr uid) = 0;
};

// The setters do nothing here; the getters give 0, all-day and empty texts.
class CPCalendarEvent : public CPCalendarItem {
public:
    virtual CPDate GetStartDate();
    virtual void SetStartDate(CPDate date);
    virtual CPDate GetEndDate();
    virtual void SetEndDate(CPDate date);
    virtual void SetDates(CPDate start, CPDate end);
    virtual bool IsAllDay();
    virtual void SetAllDay(bool allDay);
    virtual StringPtr GetTitle(StringPtr title);
    virtual void SetTitle(ConstStringPtr title);
    virtual StringPtr GetNotes(StringPtr notes);
    virtual void SetNotes(ConstStringPtr notes);
    virtual bool Save();
};

class CPCalendarToDo : public CPCalendarItem {
public:
    virtual CPDate GetDueDate();
    virtual void SetDueDate(CPDate date);
    virtual StringPtr GetTitle(StringPtr title);
    virtual void SetTitle(ConstStringPtr title);
    virtual StringPtr GetNotes(StringPtr notes);
    virtual void SetNotes(ConstStringPtr notes);
    virtual bool Save();
};

// Events and to-dos by 1-based index; the items handed out are the caller's.
class CPCalendar {
public:
    virtual ~CPCalendar() = default;

    virtual bool Open();
    virtual void Close();
    virtual std::int32_t CountEvents();
    virtual bool GetEvent(std::int32_t index, std::unique_ptr<CPCalendarEvent>& event);
    // A new event, handed out; it reaches the calendar at its Save.
    virtual bool AddEvent(std::unique_ptr<CPCalendarEvent>& event);
    // The first event with that identifier (exact comparison); the others fetched on the way go.
    virtual bool FindEvent(ConstStringPtr uid, std::unique_ptr<CPCalendarEvent>& event);
    virtual bool RemoveEvent(std::int32_t index);
    // Removes the first event until none is left or a removal fails; true when none is left.
    virtual bool RemoveAllEvents();
    virtual std::int32_t CountToDos();
    virtual bool GetToDo(std::int32_t index, std::unique_ptr<CPCalendarToDo>& toDo);
    virtual bool AddToDo(std::unique_ptr<CPCalendarToDo>& toDo);
    virtual bool FindToDo(ConstStringPtr uid, std::unique_ptr<CPCalendarToDo>& toDo);
    virtual bool RemoveToDo(std::int32_t index);
    virtual bool RemoveAllToDos();
};

class CPCalendarView : public CPView {
public:
    // Shows the current month, no day selected. The owner is kept for subclasses.
    CPCalendarView(CPCommandHandler* owner, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                   std::uint32_t resizeFlags);
    ~CPCalendarView() override;

    // Any date of the month shown.
    CPDate GetDate() const { return mDate; }
    void SetDate(CPDate date);
    // 0 for none.
    CPDate GetSelectedDate() const { return mSelectedDate; }
    void SetSelectedDate(CPDate date);
    CPCommandHandler* GetOwner() const { return mOwner; }

    // Whether the date shows in the grid, its cell, and whether it belongs to the month before or
    // after the one shown.
    virtual bool GetDayCell(const PaneRect& bounds, CPDate date, PaneRect& cell, bool& previousMonth,
                            bool& nextMonth);
    // The date of the cell under the point (not checked against the grid).
    virtual void GetDateAtPoint(const PaneRect& bounds, PanePoint point, CPDate& date);
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    virtual void DrawDay(CPGraphicEnv* env, const PaneRect& bounds, const PaneRect& cell, CPDate date,
                         bool previousMonth, bool nextMonth);
    virtual void DrawSelection(CPGraphicEnv* env, const PaneRect& bounds, const PaneRect& cell, CPDate date,
                               bool previousMonth, bool nextMonth);
    // What the pointer over a day tells; false here.
    virtual bool GetDayHelpText(PanePoint point, CPDate date, const PaneRect& cell, CPPString& text, PaneRect& area);
    virtual bool GetDayPointHelp(PanePoint point, CPDate date, const PaneRect& cell, CPPString& text, PaneRect& area,
                                 void* unused);

    // A single click selects the day under the pointer and follows it while the button is held.
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    bool GetPointHelp(PanePoint point, CPPString& text, PaneRect& area) override;

private:
    // The answer for the day under the point; true and nothing more outside the grid.
    bool DayHelp(PanePoint point, const std::function<bool(CPDate, const PaneRect&)>& answer);

    CPCommandHandler* mOwner;
    CPDate mDate;
    CPDate mSelectedDate = 0;
};
