#pragma once

#include "printing/formprint/formprintjob.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vexa::core {
class Session;
struct OpenerCall;
}

namespace vexa::printing {

/// What `form2pdfAc` opens: the document kind ("F" invoice, "I" waybill)
/// and its key.
struct Form2PdfOpening
{
    QString cFisTip{};
    double nFisno = 0;

    static Form2PdfOpening fromCall(const core::OpenerCall &call);
};

/// "Form Yazdır": one saved invoice or waybill printed through its form
/// layout: "Önizleme" to the preview (print and PDF are the preview's),
/// "Yazdır" to a printer, "Form Dizaynı" opens the layout file with the
/// desktop's program; the layout's name and, with FATADRSOR "E", the
/// printed name and address may be changed first.
class Tfform2pdf : public QDialog
{
public:
    Tfform2pdf(core::Session &session, FormDocument document, double fisno, QWidget *parent = nullptr);

    void OnizlemeClick();
    void YazdirClick();
    void FormDizayniClick();
    void SablonSecClick();

    FormPrintJob &job() { return m_job; }
    /// The dialog's layout name and, with the address panel enabled, its
    /// edits into the job; every output takes them first.
    void takeEdits();

    QToolButton *btnOnizleme;
    QToolButton *btnYazdir;
    QToolButton *btnFormDizayni;
    QToolButton *btnCikis;
    QLineEdit *edtDizayn;
    QToolButton *btnSablonSec;
    QWidget *pnlAdres;
    QLineEdit *edtFirma;
    QPlainTextEdit *edtAdres;
    QLineEdit *edtSemt;
    QLineEdit *edtSehir;
    QLineEdit *edtVdaire;
    QLineEdit *edtVnumara;

private:
    core::Session &m_session;
    FormPrintJob m_job;
};

/// Shows the form print of document `nFisno` of kind `cFisTip` modally.
void form2pdfAc(core::Session &session, const Form2PdfOpening &opening);

} // namespace vexa::printing
