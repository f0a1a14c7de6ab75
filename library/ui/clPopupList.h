// clPopupList: a pop-up button of text items (a non-editable QComboBox of a window resource),
// addressed by 0-based index or by title. Titles are unique as in a pop-up menu: adding or
// inserting a title that is there already moves it instead of doubling it. Selecting through
// the wrapper sends no action; only the player's choice does.
//
// Every operation does nothing, or returns false, 0 or null, while unbound. Negative indexes
// and indexes past the items are ignored.
#pragma once

#include <cstdint>

#include <QComboBox>

#include "library/ui/clControl.h"

class clPopupList : public clControl {
public:
    clPopupList() = default;
    explicit clPopupList(QComboBox* popup); // throws "clPopupList::Initialize"
    bool Initialize(QComboBox* popup);
    // The window's pop-up of that name (see clOutlets.h); false, logged, when it is missing.
    bool Initialize(QWidget* window, const char* name);
    QComboBox* GetPopup() const;

    void Clear();
    // Adds the item last (moving an item of that title there); index, when given, receives its
    // position. False for a null text or one that is not UTF-8.
    bool AddString(const char* text, int32_t* index = nullptr);
    bool AddString(const QString& text, int32_t* index = nullptr);
    // Inserts the item at the index (moving an item of that title there).
    void InsertString(const char* text, int32_t index);
    void InsertString(const QString& text, int32_t index);
    void DeleteString(int32_t index);
    // Nothing when no item has the title.
    void DeleteString(const char* text);
    void DeleteString(const QString& text);
    void SetCurSel(int32_t index);
    void SelectIndex(int32_t index) { SetCurSel(index); }
    // The selected item's index (-1 when none) into index; true when bound.
    bool GetCurSel(int32_t& index) const;
    bool GetSelIndex(int32_t& index) const { return GetCurSel(index); }
    // The selected item's title cut to the buffer (never splitting a character) and terminated;
    // false for a null buffer, a length of 0 or no selected item.
    bool GetSelText(char* buffer, int length) const;
    QString GetSelString() const;
    // Selects the item of that title; with none, no item stays selected. True exactly when the
    // selected item's title is then the text.
    bool SelectString(const char* text);
    bool SelectString(const QString& text);
    bool GetText(int32_t index, char* buffer, int length) const;
    QString GetString(int32_t index) const;
    int32_t GetCount() const;
};
