/*
 * Edits one parameter value in a modal dialog. Parl3Ac fills the public fields and runs the
 * dialog; the first show event calls FormShow, which picks one of four editors from the kind and
 * the choices and loads the stored value into it. Saving reads that editor, checks the value,
 * writes it and flags the list window before closing. m_editor ties the two halves together: it
 * decides which editor is shown and which one is read.
 */
#include "shell/admin/tfparl3.h"

#include "core/messages/messageservice.h"
#include "core/parameters/parameterdefaults.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/desktop/formpositions.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "shell/admin/parametervalue.h"
#include "shell/admin/tfparl2.h"
#include "shell/shellmessages.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace vexa::shell {

namespace {

constexpr int EditorLeft = 80;
constexpr int EditorTop = 80;
constexpr int EditorWidth = 380;
constexpr int EditorHeight = 22;
constexpr int RightMargin = 20;

// Button text only, never stored: editorValue gives an empty string when no colour is chosen.
const QString NoColour = QStringLiteral("Renk seçilmedi");

} // namespace

TfParl3::TfParl3(core::Session &session, TfParl2 *list, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_list(list)
    , m_editor(ParameterEditor::None)
{
    setObjectName(QStringLiteral("fParl3"));
    setWindowTitle(QStringLiteral("Parametre"));
    resize(539, 190);

    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolBar1->setGeometry(0, 0, 539, 50);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("       Kaydet     "), 3,
                                       QSize(90, 52));
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Vazgeç"), 4, QSize(90, 52));
    connect(tbListe, &QAction::triggered, this, [this] { framework::runControlEvent([this] { tbListeClick(); }); });
    connect(tbCikis, &QAction::triggered, this, [this] { framework::runControlEvent([this] { tbCikisClick(); }); });

    cxLabel1 = new QLabel(this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel2 = new QLabel(this);
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    for (QLabel *label : {cxLabel1, cxLabel2})
        label->setWordWrap(true);

    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxMaskEdit1 = new QLineEdit(this);
    cxMaskEdit1->setObjectName(QStringLiteral("cxMaskEdit1"));
    cxCb = new QToolButton(this);
    cxCb->setObjectName(QStringLiteral("cxCb"));
    cxCb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(cxCb, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { chooseColour(); }); });
    cxCalcEdit1 = new QLineEdit(this);
    cxCalcEdit1->setObjectName(QStringLiteral("cxCalcEdit1"));
    // The four editors share one place, as FormShow shows at most one. The explicit hide matters:
    // a child not hidden would appear together with the dialog.
    for (QWidget *editor : std::initializer_list<QWidget *>{cxComboBox1, cxMaskEdit1, cxCb, cxCalcEdit1}) {
        editor->setGeometry(EditorLeft, EditorTop, EditorWidth, EditorHeight);
        editor->hide();
    }
}

TfParl3::~TfParl3() = default;

void TfParl3::showEvent(QShowEvent *event)
{
    // A dialog that is hidden and shown again keeps what was typed, because the value is loaded on
    // the first show only.
    if (!m_shown) {
        m_shown = true;
        framework::runControlEvent([this] { FormShow(); });
    }
    QDialog::showEvent(event);
}

void TfParl3::FormShow()
{
    // Reset before the calls below: if one of them throws, the editor stays None and tbListeClick
    // writes nothing.
    m_editor = ParameterEditor::None;
    framework::FormPozisyonOku(m_session, *this, QString());
    framework::paintInContentColour(m_session, *this);
    for (QWidget *editor : std::initializer_list<QWidget *>{cxComboBox1, cxMaskEdit1, cxCb, cxCalcEdit1})
        editor->hide();

    // Texts wrap at the dialog's right edge; a caption of several lines moves
    // the editor and the explanation down, and the dialog grows to show them.
    const int textWidth = width() - EditorLeft - RightMargin;
    const auto place = [textWidth](QLabel *label, const QString &text, int top) {
        label->setText(text);
        label->setGeometry(EditorLeft, top, textWidth, label->heightForWidth(textWidth));
    };
    place(cxLabel1, cParAdi, 60);
    // bottom() is top + height - 1. A caption 16 high ends at 75, so the editor stays at 80; one
    // 32 high ends at 91 and moves the editor to 95 and the explanation to 135.
    const int editorTop = std::max(EditorTop, cxLabel1->geometry().bottom() + 4);
    place(cxLabel2, QStringLiteral("( ") + cParDataDet.trimmed() + QStringLiteral(" )"), editorTop + 40);
    cxLabel2->setVisible(cParAdi != cParDataDet);
    const QLabel *last = cxLabel2->isVisibleTo(this) ? cxLabel2 : cxLabel1;
    resize(width(), std::max(height(), last->geometry().bottom() + RightMargin));

    m_editor = parameterEditor(cParTip, cParPar);
    QWidget *shown = nullptr;
    switch (m_editor) {
    case ParameterEditor::Choice:
        cxComboBox1->clear();
        cxComboBox1->addItems(parameterChoices(cParPar));
        // Only the listed items: a value that is none of them shows no item.
        cxComboBox1->setCurrentIndex(cxComboBox1->findText(cPArData));
        shown = cxComboBox1;
        break;
    case ParameterEditor::Colour:
        setColour(parameterColour(cPArData));
        shown = cxCb;
        break;
    case ParameterEditor::Text:
        cxMaskEdit1->setMaxLength(parameterTextLimit(nParboy).value_or(32767));
        cxMaskEdit1->setText(cPArData);
        // A blank value shows what holds in its place.
        cxMaskEdit1->setPlaceholderText(m_session.registry().part<core::ParameterDefaults>().of(m_session, cParKod));
        shown = cxMaskEdit1;
        break;
    case ParameterEditor::Number: {
        // toUpper ignores the system locale, so " i" counts as "I" on a Turkish system too. That
        // kind takes "-12", the other number kinds also "-12,5" or "-12.5".
        const bool whole = cParTip.trimmed().toUpper() == QLatin1String("I");
        const QRegularExpression typed(whole ? QStringLiteral("-?\\d{0,15}") : QStringLiteral("-?\\d{0,15}([.,]\\d{0,15})?"));
        // The validator limits typing only: setText bypasses it, and a lone "-" passes the
        // pattern. parameterNumberText therefore has the last word on save.
        cxCalcEdit1->setValidator(new QRegularExpressionValidator(typed, cxCalcEdit1));
        cxCalcEdit1->setText(cPArData);
        shown = cxCalcEdit1;
        break;
    }
    case ParameterEditor::None:
        break;
    }
    if (shown) {
        shown->move(EditorLeft, editorTop);
        shown->show();
        shown->setFocus();
    }
}

// m_colour is the value that editorValue reads; the button's swatch and text only mirror it, so a
// colour must be set through here.
void TfParl3::setColour(const QColor &colour)
{
    m_colour = colour;
    if (!colour.isValid()) {
        cxCb->setIcon(QIcon());
        cxCb->setText(NoColour);
        return;
    }
    QPixmap swatch(32, 16);
    swatch.fill(colour);
    cxCb->setIcon(QIcon(swatch));
    cxCb->setIconSize(swatch.size());
    cxCb->setText(parameterColourText(colour));
}

void TfParl3::chooseColour()
{
    QColorDialog dialog(m_colour.isValid() ? m_colour : QColor(Qt::white), this);
    framework::RenkListesiDoldur(m_session, &dialog);
    if (dialog.exec() == QDialog::Accepted)
        setColour(dialog.currentColor());
}

// An empty string is a value that can be passed on for storing, such as that of no chosen colour;
// nullopt means there is nothing to store.
std::optional<QString> TfParl3::editorValue() const
{
    switch (m_editor) {
    case ParameterEditor::Choice:
        return cxComboBox1->currentText();
    case ParameterEditor::Text:
        return cxMaskEdit1->text();
    case ParameterEditor::Colour:
        return m_colour.isValid() ? parameterColourText(m_colour) : QString();
    case ParameterEditor::Number:
        return parameterNumberText(cParTip, cxCalcEdit1->text());
    case ParameterEditor::None:
        break;
    }
    return std::nullopt;
}

// Each check returns before the write, so a refused value changes nothing and can be corrected.
// With no editor in use a save does nothing at all.
void TfParl3::tbListeClick()
{
    if (m_editor == ParameterEditor::None)
        return;
    const std::optional<QString> value = editorValue();
    if (!value) {
        core::UyariGoster(messages::NotANumber);
        return;
    }
    if (const QString refusal = parameterValueRefusal(cParKod, cParAdi, *value); !refusal.isEmpty()) {
        core::UyariGoster(refusal);
        return;
    }
    ParametreDegerYaz(m_session, cParKod, *value);
    // Set after the write has returned: if that throws, the list is not told of a save and accept
    // is not reached.
    if (m_list)
        m_list->lRefresh = true;
    accept();
}

void TfParl3::tbCikisClick()
{
    reject();
}

// Enter is handled here and not passed on to QDialog, which would look for a default button. Esc
// goes to QDialog, which rejects.
void TfParl3::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        framework::runControlEvent([this] { tbListeClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept and reject both end here, so the position is stored on a save and on a cancel.
// QDialog::done stands outside the wrapper, so an error reported there does not keep the dialog
// open.
void TfParl3::done(int result)
{
    framework::runControlEvent(
        [this] { framework::FormPozisyonYaz(m_session, objectName(), QString(), y(), x(), width(), height()); });
    QDialog::done(result);
}

void Parl3Ac(core::Session &session, TfParl2 *list, const QString &caption, const QString &key, const QString &value,
             const QString &kind, const QString &explanation, const QString &choices, int length)
{
    // The list serves twice, as the window to notify and as the parent widget. The fields must be
    // set before exec, because showing the dialog lays it out from them.
    TfParl3 dialog(session, list, list);
    dialog.cParAdi = caption;
    dialog.cParKod = key;
    dialog.cPArData = value;
    dialog.cParTip = kind;
    dialog.cParDataDet = explanation;
    dialog.cParPar = choices;
    dialog.nParboy = length;
    dialog.exec();
}

} // namespace vexa::shell
