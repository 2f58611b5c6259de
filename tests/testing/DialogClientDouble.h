/*
 * Plays the dialog behind a panel, so that the panel can be driven without the framework. A test
 * fills the answer fields first, then lets the panel call in, and reads back what values, keys,
 * moves and drawn gathered in call order. Marks go both ways: SetMark changes the same set that
 * GetMark reads. Row texts, row colours and marks ignore the item index, so all lists of one
 * double share them.
 */
#pragma once
// A framework dialog as its panel sees it, for tests of the panels: item objects for the indexes
// it holds, and a record of what the panel asked and told it.

#include "platform/text/StringBridge.h"
#include "platform/views/DialogClient.h"

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace testing_dialogs {

struct DrawnRow {
    std::int32_t row;
    platform::ShortRect rect;
    bool highlighted;
};

// The framework dialog as the panel sees it: item objects for the indexes it holds.
class DialogDouble final : public platform::DialogClient {
public:
    std::int32_t DialogID() override { return dialogID; }
    // True while marker keeps its starting 128; a test gives it another value to turn the answer
    // to false.
    bool MayAskItemObjects() override { return marker == 128; }
    bool HasItemObject(std::int16_t index) override { return objects.count(index) != 0; }
    // The flag is stored as a number beside the others: item 3 set to 5 with changed true is kept
    // as {3, 5, 1}.
    void SetPendingValue(std::int16_t index, std::int32_t value, bool changed) override {
        values.push_back({index, value, changed ? 1 : 0});
    }
    // The key is noted before the answer is worked out, so refused keys are in the record too.
    // KeyDown adds to the same list, in the same form.
    bool KeyPressed(std::int16_t index, std::uint16_t, unsigned char key) override {
        keys.push_back({index, key});
        return refused.count(key) == 0;
    }
    bool ReturnMovesOn(std::int16_t index) override { return returnMovesOn.count(index) != 0; }
    // The code is written on a match alone; otherwise the caller's value stays as it was.
    bool HandleListKey(unsigned char key, std::uint16_t, std::int32_t& code) override {
        if (key != quitKey)
            return false;
        code = 77;
        return true;
    }
    bool IsTextList(std::int16_t) override { return textList; }
    void GetRowText(std::int16_t, std::int32_t row, unsigned char* text) override {
        platform::StringToPString(QStringLiteral("ligne %1").arg(row), text);
    }
    bool GetRowColor(std::int16_t, std::int32_t row, std::uint16_t& red, std::uint16_t& green,
                     std::uint16_t& blue) override {
        // Rows other than 1 leave the three colour values untouched.
        if (row != 1)
            return false;
        red = 65535;
        green = blue = 0;
        return true;
    }
    bool GetMark(std::int16_t, std::int32_t row) override { return marks.count(row) != 0; }
    void SetMark(std::int16_t, std::int32_t row, bool marked) override {
        if (marked)
            marks.insert(row);
        else
            marks.erase(row);
    }
    void DrawRow(std::int16_t, platform::GraphicsContext&, const platform::EnvironmentFrame&, std::int32_t row,
                 const platform::ShortRect& rect, bool highlighted) override {
        drawn.push_back({row, rect, highlighted});
    }
    void KeyDown(std::int16_t index, unsigned char key, std::uint16_t) override { keys.push_back({index, key}); }
    bool GetUserFlag(std::int16_t) override { return canDrag; }
    void MoveRow(std::int16_t index, std::int32_t from, std::int32_t to) override { moves.push_back({index, from, to}); }
    void DrawUserItem(std::int16_t index, platform::GraphicsContext&, const platform::EnvironmentFrame&,
                      const platform::ShortRect& rect) override {
        // Kept by item index, so a second drawing of an item replaces its rectangle, while drawn
        // keeps every row call.
        userDrawn[index] = rect;
    }

    std::int32_t dialogID = 0;
    int marker = 128;
    std::set<std::int16_t> objects;
    std::set<unsigned char> refused;
    std::set<std::int16_t> returnMovesOn;
    unsigned char quitKey = 0;
    bool textList = true;
    bool canDrag = true;
    std::set<std::int32_t> marks;
    std::vector<std::vector<int>> values;
    std::vector<std::vector<int>> keys;
    std::vector<std::vector<int>> moves;
    std::vector<DrawnRow> drawn;
    std::map<std::int16_t, platform::ShortRect> userDrawn;
};

}  // namespace testing_dialogs
