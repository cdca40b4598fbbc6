/*
 * Asks for one value, with an editor built when the box is first shown. The caller fills the
 * public fields before that, and FormShow takes the texts from them and has createEditor choose
 * the widget by FcEditTip. The editor is kept as a plain QWidget, so editorText finds out by
 * casting how to read it. After an accepted box the answer stands in FValue.
 */
#include "framework/dialogs/tfu4inputboxfrm.h"

#include "core/messages/messageservice.h"
#include "core/notes/notes.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/tacomboedit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace vexa::framework {

namespace {

constexpr int ClientWidth = 300;
constexpr int ClientHeight = 120;
constexpr int EditorLeft = 35;
constexpr int EditorTop = 40;
constexpr int EditorWidth = 225;
constexpr int MemoHeight = 200;
// The window and the buttons move by the same amount: the memo ends at 40 + 200 = 240, the buttons
// start at 80 + 180 = 260, and the window is 120 + 180 = 300 high.
constexpr int MemoGrowth = 180;
constexpr int ButtonTop = 80;

} // namespace

Tfu4inputboxfrm::Tfu4inputboxfrm(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("fu4inputboxfrm"));
    setFixedSize(ClientWidth, ClientHeight);

    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setGeometry(EditorLeft, 16, EditorWidth, 18);

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setGeometry(65, ButtonTop, 80, 27);
    // Enter in the one-line editor presses this button.
    btnTamam->setDefault(true);
    connect(btnTamam, &QPushButton::clicked, this, &Tfu4inputboxfrm::btnTamamClick);

    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setGeometry(155, ButtonTop, 80, 27);
    // Otherwise the button would become the default one whenever it has the focus.
    btnVazgec->setAutoDefault(false);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfu4inputboxfrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfu4inputboxfrm::FormShow()
{
    paintInContentColour(m_session, *this);
    setWindowTitle(FACaption);
    lblPrompt->setText(FAPrompt);
    // Made on the first show only; a later show keeps the editor, and the memo's growth isn't
    // added twice.
    if (!edtValue)
        createEditor();
    // Centring comes after createEditor, since a memo changes the window's height.
    if (const QScreen *desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    edtValue->setFocus(Qt::OtherFocusReason);
}

void Tfu4inputboxfrm::createEditor()
{
    // The kinds are matched exactly, in capitals; whatever else stands here, even nothing, gives
    // the one-line edit.
    const QString &kind = FcEditTip;
    if (kind == QLatin1String("M")) {
        auto *memo = new QPlainTextEdit(this);
        memo->setPlainText(FValue);
        memo->setGeometry(EditorLeft, EditorTop, EditorWidth, MemoHeight);
        edtValue = memo;
        setFixedSize(width(), height() + MemoGrowth);
        for (QPushButton *button : {btnTamam, btnVazgec})
            button->move(button->x(), button->y() + MemoGrowth);
    } else if (kind == QLatin1String("L")) {
        auto *lookup = new TaComboEdit(m_session, this);
        lookup->setXlTable(FcXlTable);
        lookup->setXlFilter(FcXlFilter);
        // One field serves twice: the lookup is ordered by its key.
        lookup->setXlOrder(FcXlKey);
        lookup->setXlKey(FcXlKey);
        lookup->setText(FValue);
        edtValue = lookup;
    } else {
        auto *edit = new QLineEdit(FValue, this);
        edtValue = edit;
    }
    edtValue->setObjectName(QStringLiteral("edtValue"));
    if (kind != QLatin1String("M"))
        edtValue->setGeometry(EditorLeft, EditorTop, EditorWidth, 21);
    // A child made after its parent has become visible stays hidden until it is shown itself.
    edtValue->show();
}

// An editor that is neither a memo nor a QLineEdit leaves FValue as it was.
QString Tfu4inputboxfrm::editorText() const
{
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(edtValue))
        return core::noteLines(memo->toPlainText()).join(QLatin1Char('\n'));
    if (const auto *edit = qobject_cast<const QLineEdit *>(edtValue))
        return edit->text();
    return FValue;
}

void Tfu4inputboxfrm::btnTamamClick()
{
    FValue = editorText();
    // Trimming is for the test only: an accepted value keeps its outer spaces. The refusal empties
    // FValue but not the editor, so the typed text stays in view.
    if (FlZorunlu && FValue.trimmed().isEmpty()) {
        core::UyariGoster(QStringLiteral("Lütfen bilgi giriniz"));
        FValue.clear();
        return;
    }
    accept();
}

} // namespace vexa::framework
