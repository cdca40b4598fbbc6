/*
 * Runs the import dialog: a first page to choose a template and an import mode, and a second page
 * to paste, shape and import the rows. m_grid holds the data; the table widget sg1 is only its
 * view, redrawn whole by showGrid after a handler changes the grid, while gridEdited carries typed
 * edits back. cTblName is the target table and cActiveSablon the open template, both settled when
 * ToolButton3Click moves to the second page. Checking and writing are left to TableImport, and
 * handlers that cannot go on leave through core::refuse.
 */
#include "edocuments/excelimport/tfexcel2vexaakt.h"

#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "edocuments/excelimport/importmessages.h"
#include "edocuments/excelimport/importtemplates.h"
#include "edocuments/excelimport/tableimport.h"
#include "edocuments/excelimport/tfexcel2vexacoledit.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

// Shown beside the mode buttons. It states rules that TableImport carries out, such as updates
// leaving new rows out, STOKBAKIYE being refused for updates and only balances above 0 being
// booked, so the two must change together.
const QString ImportHelpText = u"1. Silerek Aktar\n"
                         "Excel'den alınmak istenen kayıt programda varsa önce programdaki kayıt silinir sonra "
                         "Excel'den alınır.\n\n"
                         "2. Düzelterek Aktar\n"
                         "Excel'den alınmak istenen kayıt programda varsa programdaki kayıt Excel'deki kayıta göre "
                         "düzeltilir. Bu şekilde o kayıtta girmiş olduğunuz ve Excel'den alınmayan sütun bilgileri "
                         "korunmuş olur.\n\n"
                         "Dikkat: Bu işlemde; programda olmayan yeni kayıtlar aktarılmayacaktır. Yeni kayıtlar için "
                         "bu işlemden sonra Yenileri Aktar seçeneği ile aktarım yapılmalıdır.\n\n"
                         "3.Yenileri Aktar\n"
                         "Excel'den alınmak istenen kayıt programda varsa programdaki bu kayıtlara dokunulmadan "
                         "sadece yeni kayıtlarını aktarabilirsiniz.\n\n"
                         "Not: \n"
                         "Aktarılan stokların bakiyeleri de aktarılmak isteniyorsa; Bakiye miktarının olduğunu "
                         "sütunun  adı STOKBAKIYE yapılmalıdır. Stok hareketi oluşturularak bakiye miktarı kadar "
                         "stok hareket giriş yapılır. Bu işlem Düzelterek Aktar seçeneği ile kullanılamaz. Bakiye "
                         "miktarı 0'dan büyük olanlar aktarılır."_s;

bool answeredYes(const QString &question)
{
    return core::MesajGoster(question, u"Uyarı"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

} // namespace

Tfexcel2vexaakt::Tfexcel2vexaakt(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(u"Excel'den İçeri Alım İşlemleri"_s);
    resize(900, 600);
    m_pages = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Handlers can throw, as tbAktarClick does when an import fails, and Qt does not support
    // exceptions passing out of a slot, so clicks go through runControlEvent rather than straight
    // to the handler.
    const auto button = [this](QToolBar *bar, const QString &caption, void (Tfexcel2vexaakt::*handler)()) {
        auto *b = new QToolButton(bar);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
        return b;
    };

    // Page "Giriş".
    auto *entry = new QWidget(m_pages);
    entry->setObjectName(u"Giris"_s);
    auto *entryLayout = new QVBoxLayout(entry);
    auto *toolBar1 = new QToolBar(entry);
    button(toolBar1, u"        Devam        "_s, &Tfexcel2vexaakt::ToolButton3Click);
    button(toolBar1, u"Çıkış"_s, &Tfexcel2vexaakt::ToolButton12Click);
    entryLayout->addWidget(toolBar1);

    auto *choice = new QGroupBox(u" Şablon Seç "_s, entry);
    auto *choiceLayout = new QGridLayout(choice);
    rbMevcutSablon = new QRadioButton(u"Mevcut Şablon"_s, choice);
    rbYeniSablon = new QRadioButton(u"Yeni Şablon"_s, choice);
    MevcutSablon = new framework::TaComboEdit(session, choice);
    // The two boxes hold different things: the text here is a template title that findTemplate
    // must resolve to a table, while the text of YeniSablon is used as the table name itself.
    MevcutSablon->setXlTable(u"EXIMPM"_s);
    MevcutSablon->setXlKey(u"BASLIK"_s);
    MevcutSablon->setXlOrder(u"BASLIK"_s);
    YeniSablon = new framework::TaComboEdit(session, choice);
    YeniSablon->setXlTable(u"YDOSYAL"_s);
    YeniSablon->setXlKey(u"DOSYA"_s);
    YeniSablon->setXlOrder(u"DOSYA"_s);
    btnSablonSil = new QToolButton(choice);
    btnSablonSil->setText(u"Şablon Sil"_s);
    connect(btnSablonSil, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { ToolButton8Click(); }); });
    choiceLayout->addWidget(rbMevcutSablon, 0, 0);
    choiceLayout->addWidget(MevcutSablon, 0, 1);
    choiceLayout->addWidget(btnSablonSil, 0, 2);
    choiceLayout->addWidget(rbYeniSablon, 1, 0);
    choiceLayout->addWidget(YeniSablon, 1, 1);
    rbMevcutSablon->setChecked(true);
    // Switching the choice toggles both buttons, so RadioGroup1Click runs twice; it only derives
    // state from the current choice, so the second run gives the same result.
    for (QRadioButton *rb : {rbMevcutSablon, rbYeniSablon})
        connect(rb, &QRadioButton::toggled, this, [this] { framework::runControlEvent([this] { RadioGroup1Click(); }); });
    connect(MevcutSablon, &QLineEdit::textChanged, this, [this] { MevcutSablonChange(); });
    connect(YeniSablon, &QLineEdit::textChanged, this, [this] { YeniSablonChange(); });

    auto *modes = new QGroupBox(u" Aktarım Seçimi "_s, entry);
    auto *modesLayout = new QVBoxLayout(modes);
    rbSilerek = new QRadioButton(u"Silerek Aktar"_s, modes);
    rbDuzelterek = new QRadioButton(u"Düzelterek Aktar"_s, modes);
    rbYenileri = new QRadioButton(u"Yenileri Aktar"_s, modes);
    for (QRadioButton *rb : {rbSilerek, rbDuzelterek, rbYenileri})
        modesLayout->addWidget(rb);
    rbDuzelterek->setChecked(true);
    auto *help = new QLabel(ImportHelpText, entry);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(choice);
    left->addWidget(modes);
    left->addStretch();
    middle->addLayout(left, 1);
    middle->addWidget(help, 1);
    entryLayout->addLayout(middle, 1);
    m_pages->addWidget(entry);

    // Page "Aktarım".
    auto *import = new QWidget(m_pages);
    import->setObjectName(u"Aktarim"_s);
    auto *importLayout = new QVBoxLayout(import);
    auto *toolBar2 = new QToolBar(import);
    button(toolBar2, u"Sıfırla ve &Yapıştır"_s, &Tfexcel2vexaakt::tbYapistirClick);
    button(toolBar2, u"Sütun &Ekle"_s, &Tfexcel2vexaakt::tbSutunEkleClick);
    button(toolBar2, u"Sütun &Sil"_s, &Tfexcel2vexaakt::tbSutunSilClick);
    button(toolBar2, u"Sütun &Düzelt"_s, &Tfexcel2vexaakt::tbSutunDuzeltClick);
    button(toolBar2, u"Şablonu &Kaydet"_s, &Tfexcel2vexaakt::ToolButton7Click);
    tbSablonSil = button(toolBar2, u"Şablon Sil"_s, &Tfexcel2vexaakt::ToolButton8Click);
    button(toolBar2, u"Aktar"_s, &Tfexcel2vexaakt::tbAktarClick);
    button(toolBar2, u"&Geri"_s, &Tfexcel2vexaakt::tbCikisClick);
    importLayout->addWidget(toolBar2);
    sg1 = new QTableWidget(import);
    sg1->horizontalHeader()->hide();
    sg1->verticalHeader()->hide();
    connect(sg1, &QTableWidget::cellChanged, this, &Tfexcel2vexaakt::gridEdited);
    importLayout->addWidget(sg1, 1);
    // Stays hidden: it only carries the clipboard text to the grid, and QPlainTextEdit turns its
    // line endings into plain newlines on the way.
    Memo1 = new QPlainTextEdit(import);
    Memo1->hide();
    pnlProgress = new QFrame(import);
    pnlProgress->setFrameShape(QFrame::StyledPanel);
    auto *progressLayout = new QVBoxLayout(pnlProgress);
    progressLayout->addWidget(new QLabel(u"Aktarım yapılyor. Lütfen bekleyiniz."_s, pnlProgress));
    ProgressBar1 = new QProgressBar(pnlProgress);
    progressLayout->addWidget(ProgressBar1);
    pnlProgress->hide();
    importLayout->addWidget(pnlProgress);
    m_pages->addWidget(import);

    framework::StringGridRenkAyarla(session, sg1);
    FormShow();
}

Tfexcel2vexaakt::~Tfexcel2vexaakt() = default;

bool Tfexcel2vexaakt::onImportPage() const
{
    // The pages are numbered in the order the constructor adds them: 0 the choice page, 1 the
    // import page.
    return m_pages->currentIndex() == 1;
}

ImportMode Tfexcel2vexaakt::mode() const
{
    if (rbSilerek->isChecked())
        return ImportMode::DeleteAndInsert;
    // Düzelterek Aktar is the fallback, so a state with no button checked would count as an
    // update.
    return rbYenileri->isChecked() ? ImportMode::InsertNew : ImportMode::UpdateExisting;
}

void Tfexcel2vexaakt::FormShow()
{
    m_grid.reset();
    showGrid();
    m_pages->setCurrentIndex(0);
    // Sets the enabled states and cTblName for the preselected button, as its setChecked ran
    // before the signal was connected.
    RadioGroup1Click();
}

void Tfexcel2vexaakt::ToolButton3Click()
{
    // Worked out again here, since the template's field names are needed too and an unknown title
    // must leave the table name empty.
    cTblName.clear();
    std::optional<ImportTemplate> chosen;
    if (rbYeniSablon->isChecked()) {
        cTblName = YeniSablon->text().trimmed();
    } else {
        chosen = findTemplate(m_session, MevcutSablon->text().trimmed());
        if (chosen)
            cTblName = chosen->DOSYA;
    }
    if (cTblName.isEmpty())
        core::refuse(m_session, messages::NoTemplate);
    m_pages->setCurrentIndex(1);
    cActiveSablon.clear();
    Memo1->clear();
    m_grid.reset();
    if (chosen) {
        cActiveSablon = chosen->BASLIK;
        m_grid.setColumns(chosen->fields);
    }
    tbSablonSil->setEnabled(!cActiveSablon.isEmpty());
    showGrid();
}

void Tfexcel2vexaakt::ToolButton12Click()
{
    reject();
}

void Tfexcel2vexaakt::RadioGroup1Click()
{
    const bool existing = rbMevcutSablon->isChecked();
    MevcutSablon->setEnabled(existing);
    YeniSablon->setEnabled(!existing);
    btnSablonSil->setEnabled(existing);
    // The table name follows the box now in use, since the other one's change handler returns
    // without acting.
    if (existing)
        MevcutSablonChange();
    else
        YeniSablonChange();
}

void Tfexcel2vexaakt::MevcutSablonChange()
{
    if (!rbMevcutSablon->isChecked())
        return;
    // Looked up on each text change, so cTblName is empty while the text matches no template.
    const std::optional<ImportTemplate> chosen = findTemplate(m_session, MevcutSablon->text().trimmed());
    cTblName = chosen ? chosen->DOSYA : QString();
}

void Tfexcel2vexaakt::YeniSablonChange()
{
    if (rbYeniSablon->isChecked())
        cTblName = YeniSablon->text().trimmed();
}

void Tfexcel2vexaakt::tbYapistirClick()
{
    Memo1->clear();
    Memo1->setPlainText(QApplication::clipboard()->text());
    if (!m_grid.paste(Memo1->toPlainText()))
        core::refuse(m_session, messages::EmptyClipboard);
    showGrid();
}

void Tfexcel2vexaakt::tbSutunEkleClick()
{
    m_grid.addColumn();
    showGrid();
    // The table has a fixed first column, so the last of 3 grid columns is table column 3:
    // columnCount() itself, not one less.
    sg1->setCurrentCell(qMax(sg1->currentRow(), 0), m_grid.columnCount());
}

void Tfexcel2vexaakt::tbSutunSilClick()
{
    if (!answeredYes(messages::DeleteColumnQuestion))
        return;
    m_grid.removeColumn(currentColumn());
    showGrid();
}

void Tfexcel2vexaakt::tbSutunDuzeltClick()
{
    const int column = currentColumn();
    Tfexcel2vexaColEdit editor(m_session, cTblName, m_grid.fieldName(column), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    m_grid.setFieldName(column, editor.FcFieldName);
    // Without the tick the pasted cells stay and only the name changes.
    if (editor.chkChangeValue->isChecked())
        m_grid.fillColumn(column, editor.edtYeniDeger->text());
    showGrid();
}

void Tfexcel2vexaakt::ToolButton7Click()
{
    // A blank name is refused at saving as it is at import, so a saved template names a field for
    // each of its columns.
    for (const QString &field : m_grid.fieldNames())
        if (field.trimmed().isEmpty())
            core::refuse(m_session, messages::UnnamedColumn);
    framework::u4InputBox(u"Şablon Adı"_s, u"Şablonun adını yazınız."_s, cActiveSablon);
    const QString name = cActiveSablon.trimmed();
    if (name.isEmpty())
        core::refuse(m_session, messages::TemplateNotSaved);
    // Saving under an existing name asks first, the open template's own name included; a no ends
    // in the same refusal as a blank name.
    if (findTemplate(m_session, name) && !answeredYes(messages::OverwriteTemplate))
        core::refuse(m_session, messages::TemplateNotSaved);
    saveTemplate(m_session, name, cTblName, m_grid.fieldNames());
    cActiveSablon = name;
    core::UyariGoster(messages::TemplateSaved);
    tbSablonSil->setEnabled(true);
}

void Tfexcel2vexaakt::ToolButton8Click()
{
    if (!answeredYes(messages::DeleteTemplateQuestion))
        return;
    // Both pages use this handler: the import page deletes the open template, the choice page the
    // one typed in MevcutSablon.
    const QString name = onImportPage() ? cActiveSablon : MevcutSablon->text().trimmed();
    if (!deleteTemplate(m_session, name))
        core::refuse(m_session, messages::TemplateNotDeleted);
    cActiveSablon.clear();
    // Clearing a filled box fires MevcutSablonChange, which settles cTblName anew when that choice
    // is active.
    MevcutSablon->clear();
    m_pages->setCurrentIndex(0);
}

void Tfexcel2vexaakt::tbAktarClick()
{
    // Read once, so that the check, the question and the run use the same mode.
    const ImportMode chosen = mode();
    const TableImport import(m_session, cTblName, chosen);
    // The check may add the required columns the rows lack.
    const auto shown = qScopeGuard([this] { showGrid(); });
    import.check(m_grid);
    // Asked after the check, so the user is not asked about an import that would be refused at
    // once.
    if (!answeredYes(u"Kullanılacak Yöntem :\n   "_s + modeCaption(chosen)
                   + u"\n\nAktarım işlemini başlatmak istediğinize emin misiniz?"_s))
        return;
    ProgressBar1->setRange(0, m_grid.rowCount());
    ProgressBar1->setValue(0);
    pnlProgress->show();
    // Hides the panel when run throws; on success the call further down hides it before the result
    // message opens.
    const auto hidden = qScopeGuard([this] { pnlProgress->hide(); });
    const ImportCounts counts = import.run(m_grid, [this](int done) {
        ProgressBar1->setValue(done);
        // With 1000 rows the window is refreshed at 250, 500, 750 and 1000. User input is held
        // back because an edit or a click now could change m_grid while run is still working with
        // it.
        if (done % 250 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    pnlProgress->hide();
    // The two numbers differ when the mode passed rows over: unknown keys in an update, stored
    // keys in Yenileri Aktar.
    core::UyariGoster(messages::ImportDone + u"\n\nToplam   : "_s + QString::number(counts.total)
                      + u"\nAktarılan : "_s + QString::number(counts.imported));
}

void Tfexcel2vexaakt::tbCikisClick()
{
    // Only turns the page; the rows stay in m_grid until ToolButton3Click resets it.
    m_pages->setCurrentIndex(0);
}

void Tfexcel2vexaakt::showGrid()
{
    // Filling the table emits cellChanged for the items set; the flag makes gridEdited ignore
    // these, which would otherwise be written back to m_grid.
    m_showing = true;
    const int current = sg1->currentColumn();
    sg1->clear();
    // Row 0 shows the field names and column 0 is an empty margin, hence one more of each than the
    // grid has.
    sg1->setColumnCount(m_grid.columnCount() + 1);
    sg1->setRowCount(m_grid.rowCount() + 1);
    sg1->setColumnWidth(0, 20);
    const auto fixed = [](const QString &text) {
        auto *item = new QTableWidgetItem(text);
        // Leaving out ItemIsEditable keeps field names from being typed over; they change through
        // tbSutunDuzeltClick.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        return item;
    };
    for (int c = 0; c < m_grid.columnCount(); ++c)
        sg1->setItem(0, c + 1, fixed(m_grid.fieldName(c)));
    for (int r = 0; r < m_grid.rowCount(); ++r) {
        sg1->setItem(r + 1, 0, fixed(QString()));
        const QStringList &cells = m_grid.row(r);
        for (int c = 0; c < m_grid.columnCount(); ++c)
            sg1->setItem(r + 1, c + 1, new QTableWidgetItem(cells[c]));
    }
    // If the last of 4 columns was current and has been removed, the selection moves to table
    // column 3, the new last one.
    if (current > 0)
        sg1->setCurrentCell(qMax(sg1->currentRow(), 1), qMin(current, m_grid.columnCount()));
    m_showing = false;
}

void Tfexcel2vexaakt::gridEdited(int row, int column)
{
    if (m_showing || row < 1 || column < 1)
        return;
    // The margins shift the indexes by one: table cell (1, 1) is grid cell (0, 0).
    m_grid.setCell(row - 1, column - 1, sg1->item(row, column)->text());
}

int Tfexcel2vexaakt::currentColumn() const
{
    // Table column 3 gives grid column 2; the margin column, or no current cell at all (-1), gives
    // 0.
    return qBound(0, sg1->currentColumn() - 1, m_grid.columnCount() - 1);
}

SpreadsheetImportOpening SpreadsheetImportOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(SpreadsheetImportOpening{.cTblName = a.text(u"cTblName"_s)});
}

void excel2vexaaktAc(core::Session &session, const SpreadsheetImportOpening &opening)
{
    Tfexcel2vexaakt form(session, QApplication::activeWindow());
    form.cTblName = opening.cTblName;
    // Blocks until the dialog closes, so the form can live on the stack.
    form.exec();
}

} // namespace vexa::edocuments
