#pragma once

#include "framework/lookups/lookupsettings.h"

#include <QLineEdit>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class EditButton;

/// The lookup edit of a code outside any dataset (filter and selection
/// panels, parameter screens, input boxes): a plain edit with a button
/// ("...", 20 wide) that F6 presses, and the lookup settings. The button
/// runs OnButtonClick, which is the edit's own lookup until a form sets
/// another; it runs through runControlEvent. There is no code check on exit.
class TaComboEdit : public QLineEdit, public LookupSettingsAccess
{
    Q_OBJECT
    Q_PROPERTY(QString XlTable READ XlTable WRITE setXlTable)
    Q_PROPERTY(QString XlFilter READ XlFilter WRITE setXlFilter)
    Q_PROPERTY(QString XlOrder READ XlOrder WRITE setXlOrder)
    Q_PROPERTY(QString XlKey READ XlKey WRITE setXlKey)

public:
    using Handler = std::function<void()>;

    explicit TaComboEdit(core::Session &session, QWidget *parent = nullptr);
    ~TaComboEdit() override;

    EditButton *button() const { return m_button; }
    void setOnButtonClick(Handler handler) { m_onButtonClick = std::move(handler); }

    /// The edit's own lookup: the lookup list of the settings (without a
    /// record, so the filter names no placeholders), searching the edit's
    /// text; a choice (the values joined by ";") replaces the text. A
    /// colour field opens the colour dialog on the colour its text names (a
    /// text that is no number is an error), and the text becomes the chosen
    /// colour's number, painted in that colour.
    void lookupButtonClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Session &m_session;
    EditButton *m_button;
    Handler m_onButtonClick;
};

} // namespace vexa::framework
