/*
 * Shows a modal dialog that previews or prints one invoice or waybill through its form layout. The
 * constructor fills the fields from a FormPrintJob, which owns the layout name and the address
 * buffer. The preview, print and design buttons first copy the fields back with takeEdits() and
 * then ask the job for pages or for the layout's path, so the widgets hold the user's changes
 * until an output is requested. Refusals raised while previewing or printing become a warning and
 * leave the dialog open.
 */
#include "printing/formprint/tfform2pdf.h"

#include "printing/printingmessages.h"
#include "printing/printingparameters.h"

#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/rights/rights.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/frameworkparameters.h"
#include "framework/report/reportpreview.h"
#include "framework/report/reportprinting.h"
#include "platform/data/field.h"
#include "platform/report/pagemodel.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::printing {

using namespace Qt::StringLiterals;

Form2PdfOpening Form2PdfOpening::fromCall(const core::OpenerCall &call)
{
    // Both arguments are read while the opening is being built, so checked() runs after the reads
    // and can judge them together.
    core::OpenerArguments a(call);
    return a.checked(Form2PdfOpening{.cFisTip = a.text(u"cFisTip"_s), .nFisno = a.number<double>(u"nFisno"_s)});
}

namespace {

QToolButton *toolButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Shows a refusal of the layout or the data; nothing else happens.
template<typename Work>
void reporting(Work work)
{
    // Only platform::UserError is turned into a warning; other exceptions pass through to the
    // caller. The work runs at once, so lambdas handed in here may capture the dialog.
    try {
        work();
    } catch (const platform::UserError &error) {
        core::UyariGoster(error.text());
    }
}

} // namespace

// The job is built in the initializer list, so its layout name and address buffer are ready when
// the body copies them into the widgets.
Tfform2pdf::Tfform2pdf(core::Session &session, FormDocument document, double fisno, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_job(session, document, fisno)
{
    setObjectName(u"fform2pdf"_s);
    setWindowTitle(u"Form Yazdır"_s);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    btnOnizleme = toolButton(u"Önizleme"_s, u"btnOnizleme"_s, this);
    btnYazdir = toolButton(u"Yazdır"_s, u"btnYazdir"_s, this);
    btnFormDizayni = toolButton(u"Form Dizaynı"_s, u"btnFormDizayni"_s, this);
    btnCikis = toolButton(u"Çıkış"_s, u"btnCikis"_s, this);
    for (QToolButton *b : {btnOnizleme, btnYazdir, btnFormDizayni, btnCikis})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);

    auto *form = new QFormLayout;
    auto *file = new QHBoxLayout;
    edtDizayn = lineEdit(u"edtDizayn"_s, this);
    edtDizayn->setText(m_job.layoutName);
    btnSablonSec = toolButton(u"Şablon Seç"_s, u"btnSablonSec"_s, this);
    file->addWidget(edtDizayn);
    file->addWidget(btnSablonSec);
    form->addRow(u"Form Dizayn Dosyası"_s, file);
    layout->addLayout(form);

    pnlAdres = new QWidget(this);
    pnlAdres->setObjectName(u"pnlAdres"_s);
    auto *address = new QFormLayout(pnlAdres);
    edtFirma = lineEdit(u"edtFirma"_s, pnlAdres);
    edtAdres = new QPlainTextEdit(pnlAdres);
    edtAdres->setObjectName(u"edtAdres"_s);
    edtSemt = lineEdit(u"edtSemt"_s, pnlAdres);
    edtSehir = lineEdit(u"edtSehir"_s, pnlAdres);
    edtVdaire = lineEdit(u"edtVdaire"_s, pnlAdres);
    edtVnumara = lineEdit(u"edtVnumara"_s, pnlAdres);
    auto *place = new QHBoxLayout;
    place->addWidget(edtSemt);
    place->addWidget(edtSehir);
    auto *tax = new QHBoxLayout;
    tax->addWidget(edtVdaire);
    tax->addWidget(edtVnumara);
    address->addRow(u"Firma Ünvanı"_s, edtFirma);
    address->addRow(u"Adres"_s, edtAdres);
    address->addRow(u"Semt/Şehir"_s, place);
    address->addRow(u"Vergi Daire/No"_s, tax);
    layout->addWidget(pnlAdres);

    // Read once, at opening. Later changes travel the other way, from the widgets into this buffer
    // through takeEdits().
    const platform::Dataset &buffer = m_job.address;
    edtFirma->setText(buffer.fieldByName(u"FIRMA"_s).asString());
    edtAdres->setPlainText(buffer.fieldByName(u"ADRES"_s).asString());
    edtSemt->setText(buffer.fieldByName(u"SEMT"_s).asString());
    edtSehir->setText(buffer.fieldByName(u"SEHIR"_s).asString());
    edtVdaire->setText(buffer.fieldByName(u"VDAIRE"_s).asString());
    edtVnumara->setText(buffer.fieldByName(u"VNUMARA"_s).asString());
    // The enabled state set here is also what takeEdits() tests: with the panel disabled, the
    // address fields are never written back and the buffer's own values print.
    pnlAdres->setEnabled(parameters::AddressAskedOnPrint.read(session));
    // Without the right the button is hidden and no refusal is shown, since opening the dialog is
    // not itself a request to edit the layout.
    btnFormDizayni->setVisible(core::IslemYetkisi(session, u"M_YTK"_s, u"YTK_PDFDIZAYN"_s, core::Notify::Silent));

    // These handlers are ordinary member functions; connecting by member pointer needs neither a
    // slots section nor Q_OBJECT in this class. The checked flag of clicked() is dropped because
    // they take no argument.
    connect(btnOnizleme, &QToolButton::clicked, this, &Tfform2pdf::OnizlemeClick);
    connect(btnYazdir, &QToolButton::clicked, this, &Tfform2pdf::YazdirClick);
    connect(btnFormDizayni, &QToolButton::clicked, this, &Tfform2pdf::FormDizayniClick);
    connect(btnSablonSec, &QToolButton::clicked, this, &Tfform2pdf::SablonSecClick);
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);
}

void Tfform2pdf::takeEdits()
{
    // The name is taken even when the address panel is disabled, so it must come before the early
    // return. Surrounding blanks would otherwise become part of the file name looked up.
    m_job.layoutName = edtDizayn->text().trimmed();
    if (!pnlAdres->isEnabled())
        return;
    platform::Dataset &buffer = m_job.address;
    // Fields can be set only on a record in edit. The job normally leaves it so, but a pages()
    // call that threw after posting does not, and this call reopens it for the next attempt.
    buffer.edit();
    buffer.fieldByName(u"FIRMA"_s).setValue(edtFirma->text());
    buffer.fieldByName(u"ADRES"_s).setValue(edtAdres->toPlainText());
    buffer.fieldByName(u"SEMT"_s).setValue(edtSemt->text());
    buffer.fieldByName(u"SEHIR"_s).setValue(edtSehir->text());
    buffer.fieldByName(u"VDAIRE"_s).setValue(edtVdaire->text());
    buffer.fieldByName(u"VNUMARA"_s).setValue(edtVnumara->text());
}

void Tfform2pdf::OnizlemeClick()
{
    takeEdits();
    // pages() is evaluated before the preview is called, so a missing layout or refused data gives
    // the warning and no preview window. Each click reads the document again.
    reporting([this] { framework::showReportPreview(m_job.pages(), framework::PreviewMode::Modal, this); });
}

void Tfform2pdf::YazdirClick()
{
    takeEdits();
    reporting([this] {
        // Laid out before the printer is asked for, so a refusal appears at once and not after the
        // user has picked a printer. Cancelling the print dialog discards the pages.
        const platform::report::PageModel pages = m_job.pages();
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            framework::printReport(pages, printer);
    });
}

void Tfform2pdf::FormDizayniClick()
{
    // Taken first so that the path is looked up for the name now in the field, not for the one the
    // dialog opened with.
    takeEdits();
    const QString path = m_job.layoutPath();
    if (path.isEmpty()) {
        core::UyariGoster(messages::DesignLayoutNotFound);
        return;
    }
    // DosyaAc takes the folder and the file name separately, so the found path is split.
    const QFileInfo info(path);
    framework::DosyaAc(info.absolutePath(), info.fileName());
}

void Tfform2pdf::SablonSecClick()
{
    const QString folder = framework::parameters::TemplateFolder.read(m_session);
    const QString chosen = framework::dialogService().openFileName(
        {.caption = u"Şablon Seç"_s,
         .directory = QDir(folder).filePath(edtDizayn->text().trimmed()),
         .filter = u"Form Dizaynları (*.vfl)"_s});
    // Only the file name goes into the field, because the job searches by name. A cancelled choice
    // leaves the field alone, and the job learns of a new name at the next takeEdits().
    if (!chosen.isEmpty())
        edtDizayn->setText(QFileInfo(chosen).fileName());
}

void form2pdfAc(core::Session &session, const Form2PdfOpening &opening)
{
    // Only I, after trimming and upper-casing, selects the waybill; " i " does too. Any other
    // text, the empty default included, opens an invoice.
    const FormDocument document = opening.cFisTip.trimmed().toUpper() == u"I"_s ? FormDocument::Waybill
                                                                               : FormDocument::Invoice;
    // The dialog lives on the stack and exec() blocks until it closes, so the job and its datasets
    // end with this call.
    Tfform2pdf dialog(session, document, opening.nFisno);
    dialog.exec();
}

} // namespace vexa::printing
