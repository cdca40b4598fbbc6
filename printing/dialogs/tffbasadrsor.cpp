/*
 * Lets the user edit the address of a print before it is produced. The constructor copies the
 * fields of the caller's buffer into the editors, and only accept() writes them back, so
 * cancelling needs no undo. District and city can also be picked from lookup lists, opened by a
 * button or by F6, and these change the editors alone. The buffer is held by reference, so it must
 * outlive the dialog.
 */
#include "printing/dialogs/tffbasadrsor.h"

#include "framework/forms/tfbaseform.h"
#include "framework/lookups/listedensec.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::printing {

namespace {

// Builds an editor preloaded from a buffer field. The limit is set before the text, so the loaded
// value is held to it as well.
QLineEdit *lineEdit(QWidget *parent, const QString &name, const platform::Dataset &buffer, const QString &field)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    const platform::Field &f = buffer.fieldByName(field);
    // A size of zero means that no length is known, and the editor then keeps its own default
    // limit; a size of 30 stops typing at 30 characters.
    if (f.size() > 0)
        edit->setMaxLength(f.size());
    edit->setText(f.asString());
    return edit;
}

// Reduces a lookup to the key of the chosen row. No result, an empty result and a blank key all
// become an empty string, which callers take as "keep the present text".
QString chosen(const framework::LookupResult &result)
{
    return result && !result->isEmpty() ? result->first().trimmed() : QString();
}

} // namespace

Tffbasadrsor::Tffbasadrsor(core::Session &session, platform::Dataset &buffer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
    , m_buffer(buffer)
{
    setObjectName(QStringLiteral("ffbasadrsor"));
    setWindowTitle(QStringLiteral("Adres Değişikliği"));

    auto *toolbar = new QToolBar(this);
    const auto tool = [&](const QString &name, const QString &text) {
        auto *b = new QToolButton(toolbar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbar->addWidget(b);
        return b;
    };
    btnTamam = tool(QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    btnVazgec = tool(QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));
    connect(btnTamam, &QToolButton::clicked, this, &Tffbasadrsor::accept);
    connect(btnVazgec, &QToolButton::clicked, this, &Tffbasadrsor::reject);

    edtFirma = lineEdit(this, QStringLiteral("edtFirma"), buffer, QStringLiteral("FIRMA"));
    edtAdres = new QPlainTextEdit(buffer.fieldByName(QStringLiteral("ADRES")).asString(), this);
    edtAdres->setObjectName(QStringLiteral("edtAdres"));
    // Tab moves on to the next field, as in the single-line editors, instead of putting a tab
    // character into the address.
    edtAdres->setTabChangesFocus(true);
    edtAdres->setFixedHeight(60);
    edtSemt = lineEdit(this, QStringLiteral("edtSemt"), buffer, QStringLiteral("SEMT"));
    edtSehir = lineEdit(this, QStringLiteral("edtSehir"), buffer, QStringLiteral("SEHIR"));
    edtVdaire = lineEdit(this, QStringLiteral("edtVdaire"), buffer, QStringLiteral("VDAIRE"));
    edtVnumara = lineEdit(this, QStringLiteral("edtVnumara"), buffer, QStringLiteral("VNUMARA"));
    // Only these two editors have a list behind them, so only they are watched for F6.
    for (QLineEdit *e : {edtSemt, edtSehir})
        e->installEventFilter(this);

    // Takes the lookup as a member function pointer, so the button runs the same method as F6 does
    // in the editor beside it.
    const auto picker = [this](void (Tffbasadrsor::*choose)()) {
        auto *b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, choose);
        return b;
    };
    auto *place = new QHBoxLayout;
    place->addWidget(edtSemt);
    place->addWidget(picker(&Tffbasadrsor::SemtSec));
    place->addWidget(edtSehir);
    place->addWidget(picker(&Tffbasadrsor::SehirSec));
    auto *tax = new QHBoxLayout;
    tax->addWidget(edtVdaire);
    tax->addWidget(edtVnumara);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Firma Ünvanı"), edtFirma);
    form->addRow(QStringLiteral("Adres"), edtAdres);
    form->addRow(QStringLiteral("Semt/Şehir"), place);
    form->addRow(QStringLiteral("Vergi Daire/No"), tax);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(form);
    setMinimumWidth(460);
}

void Tffbasadrsor::SemtSec()
{
    // The city is taken from its editor and not from the buffer, so a city just typed or picked
    // already narrows the districts. It is bound as a parameter, so quotes in a name do no harm to
    // the SQL.
    framework::LookupRequest request;
    request.table = QStringLiteral("SEMT");
    // Districts without a city belong to a blank city.
    request.condition = platform::SqlCondition(QStringLiteral("COALESCE(SEHIR, '') = :SEHIR"),
                                               {{QStringLiteral("SEHIR"), edtSehir->text().trimmed()}});
    request.order = QStringLiteral("SEMT");
    request.keyField = QStringLiteral("SEMT");
    request.searchText = edtSemt->text();
    const QString semt = chosen(framework::ListedenSec(m_session, request));
    // A cancelled lookup must not wipe out what the user had typed.
    if (!semt.isEmpty())
        edtSemt->setText(semt);
}

void Tffbasadrsor::SehirSec()
{
    // Unlike the district lookup this sets no condition. The district text is left alone, so after
    // a change of city it may still name one from the previous city.
    framework::LookupRequest request;
    request.table = QStringLiteral("SEHIR");
    request.order = QStringLiteral("SEHIR");
    request.keyField = QStringLiteral("SEHIR");
    request.searchText = edtSehir->text();
    const QString sehir = chosen(framework::ListedenSec(m_session, request));
    if (!sehir.isEmpty())
        edtSehir->setText(sehir);
}

void Tffbasadrsor::accept()
{
    // The buffer must already be in edit, as no edit() is called here. Values are set before the
    // dialog closes so that the caller finds them once exec() returns, and posting is left to the
    // caller.
    m_buffer.fieldByName(QStringLiteral("FIRMA")).setValue(edtFirma->text());
    m_buffer.fieldByName(QStringLiteral("ADRES")).setValue(edtAdres->toPlainText());
    m_buffer.fieldByName(QStringLiteral("SEMT")).setValue(edtSemt->text());
    m_buffer.fieldByName(QStringLiteral("SEHIR")).setValue(edtSehir->text());
    m_buffer.fieldByName(QStringLiteral("VDAIRE")).setValue(edtVdaire->text());
    m_buffer.fieldByName(QStringLiteral("VNUMARA")).setValue(edtVnumara->text());
    QDialog::accept();
}

void Tffbasadrsor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        framework::paintInContentColour(m_session, *this);
}

bool Tffbasadrsor::eventFilter(QObject *watched, QEvent *event)
{
    // F6 is consumed after its lookup has run, so the editor does not handle it too; everything
    // else goes to the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        if (watched == edtSemt)
            SemtSec();
        else if (watched == edtSehir)
            SehirSec();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tffbasadrsor::keyPressEvent(QKeyEvent *event)
{
    // The tool buttons cannot act as a dialog's default button, so Enter is handled here, from the
    // main keys and the keypad alike. In the address memo Enter starts a new line and does not
    // arrive here. Esc reaches the base class, which rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vexa::printing
