#include "library/ui/clPopupList.h"

#include "library/ui/clOutlets.h"
#include "library/ui/clText.h"

clPopupList::clPopupList(QComboBox* popup)
{
    if (!Initialize(popup))
        throw "clPopupList::Initialize";
}

bool clPopupList::Initialize(QComboBox* popup) { return clControl::Initialize(popup); }

bool clPopupList::Initialize(QWidget* window, const char* name)
{
    return Initialize(qobject_cast<QComboBox*>(clFindOutlet(window, name, "QComboBox")));
}

QComboBox* clPopupList::GetPopup() const { return qobject_cast<QComboBox*>(view); }

void clPopupList::Clear()
{
    if (QComboBox* popup = GetPopup())
        popup->clear();
}

bool clPopupList::AddString(const char* text, int32_t* index)
{
    auto title = ui::FromUtf8(text);
    return title && AddString(*title, index);
}

bool clPopupList::AddString(const QString& text, int32_t* index)
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr || text.isNull())
        return false;
    DeleteString(text);
    popup->addItem(text);
    if (index != nullptr)
        *index = popup->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return true;
}

void clPopupList::InsertString(const char* text, int32_t index)
{
    if (auto title = ui::FromUtf8(text))
        InsertString(*title, index);
}

void clPopupList::InsertString(const QString& text, int32_t index)
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr || text.isNull() || index < 0 || index > popup->count())
        return;
    DeleteString(text);
    popup->insertItem(std::min<int32_t>(index, popup->count()), text);
}

void clPopupList::DeleteString(int32_t index)
{
    QComboBox* popup = GetPopup();
    if (popup != nullptr && index >= 0 && index < popup->count())
        popup->removeItem(index);
}

void clPopupList::DeleteString(const char* text)
{
    if (auto title = ui::FromUtf8(text))
        DeleteString(*title);
}

void clPopupList::DeleteString(const QString& text)
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr || text.isNull())
        return;
    const int index = popup->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        popup->removeItem(index);
}

void clPopupList::SetCurSel(int32_t index)
{
    QComboBox* popup = GetPopup();
    if (popup != nullptr && index >= 0 && index < popup->count())
        popup->setCurrentIndex(index);
}

bool clPopupList::GetCurSel(int32_t& index) const
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr)
        return false;
    index = popup->currentIndex();
    return true;
}

QString clPopupList::GetSelString() const
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr || popup->currentIndex() < 0)
        return QString();
    return popup->itemText(popup->currentIndex());
}

bool clPopupList::GetSelText(char* buffer, int length) const
{
    const QString text = GetSelString();
    if (text.isNull() || buffer == nullptr || length <= 0)
        return false;
    return ui::CopyUtf8(text, buffer, static_cast<std::size_t>(length));
}

bool clPopupList::SelectString(const char* text)
{
    auto title = ui::FromUtf8(text);
    return title && SelectString(*title);
}

bool clPopupList::SelectString(const QString& text)
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr || text.isNull())
        return false;
    popup->setCurrentIndex(popup->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    const QString selected = GetSelString();
    return !selected.isNull() && selected == text;
}

QString clPopupList::GetString(int32_t index) const
{
    QComboBox* popup = GetPopup();
    if (popup == nullptr || index < 0 || index >= popup->count())
        return QString();
    return popup->itemText(index);
}

bool clPopupList::GetText(int32_t index, char* buffer, int length) const
{
    const QString text = GetString(index);
    if (text.isNull() || buffer == nullptr || length <= 0)
        return false;
    return ui::CopyUtf8(text, buffer, static_cast<std::size_t>(length));
}

int32_t clPopupList::GetCount() const
{
    QComboBox* popup = GetPopup();
    return popup != nullptr ? popup->count() : 0;
}
