/*
 * Lists stock cards by condition and generates barcodes for them from the numbering parameters
 * shown above the list. Generation works from the conditions and the options, not from the rows in
 * the grid, and the list is read again afterwards to show the outcome. The order is confirm, check
 * the options, generate under a progress window, reload, report. Both the listing and the
 * generation take their conditions from conditions(), so they select by the same rules.
 */
#include "stock/barcodes/tfstok_barkodolustur.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/progress/progresswindow.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "stock/barcodes/barcodegeneration.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/cardbarcodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// STBARKOD is the one column that SorguAc adds by name; the other fields have to come from the
// card's own columns.
const framework::ListReportDeclaration GenerationWindow{
    .name = "fstok_barkodolustur",
    .query = "STOK_BARKODOLUSTUR",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                {"tbBarkodOlustur", "  Barkod Oluştur  ", 3, &Tfstok_barkodolustur::tbBarkodOlusturClick},
                ListReportButton::excel("tbExcel"),
                ListReportButton::exit("tbCikis")},
    .columns = {{"STOKKOD", "Stok Kodu", 130},
                {"CINSI", "Stok Adı", 280},
                {"BIRIM", "Birim", 60},
                {"SGRUP1", "Stok Grubu", 90},
                {"STBARKOD", "Barkod", 150}},
    .indicator = true,
};

const QString Explanation =
    u"1.Yenileri Aktar: listede barkodu olmayan stoklara barkod verilir. 2.Silerek Aktar: listelenen stokların "
    u"barkodları silinir (hareketlerde kullanılmış olanlar kalır), barkodsuz kalanlara yeni barkod verilir. Her "
    u"barkod başlangıç numarasından artış miktarı kadar ilerleyerek, kullanılmamış ilk numarayla oluşturulur. "
    u"Barkodlar EAN13 formatına göre oluşturulur."_s;

// Makes an edit that accepts digits alone, up to the given count: 12 gives the pattern \d{0,12}.
// An empty field is valid too, and options() turns it into 0. Twelve digits fit easily in the
// 64-bit number they are converted to.
QLineEdit *numberEdit(QWidget *parent, const char *name, const QString &text, int digits)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digits)), edit));
    edit->setMaximumWidth(140);
    return edit;
}

} // namespace

Tfstok_barkodolustur::Tfstok_barkodolustur(core::Session &session, QWidget *parent)
    : ListReportWindow(session, GenerationWindow, parent)
{
    QWidget *list = listPage();
    GroupBox1 = new QGroupBox(u"Barkod oluşturma parametreleri"_s, list);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *group = new QHBoxLayout(GroupBox1);
    auto *fields = new QFormLayout;
    edtBasno = numberEdit(GroupBox1, "edtBasno", u"1"_s, 12);
    fields->addRow(u"Başlangıç No"_s, edtBasno);
    edtBasamak = numberEdit(GroupBox1, "edtBasamak", u"13"_s, 2);
    fields->addRow(u"Basamak Sayısı"_s, edtBasamak);
    edtBarkodBas = new QLineEdit(GroupBox1);
    edtBarkodBas->setObjectName(u"edtBarkodBas"_s);
    // The prefix and suffix are limited in length but not to digits, unlike the number fields.
    edtBarkodBas->setMaxLength(12);
    edtBarkodBas->setMaximumWidth(140);
    fields->addRow(u"Barkod Başına Ekle"_s, edtBarkodBas);
    edtBarkodSon = new QLineEdit(GroupBox1);
    edtBarkodSon->setObjectName(u"edtBarkodSon"_s);
    edtBarkodSon->setMaxLength(12);
    edtBarkodSon->setMaximumWidth(140);
    fields->addRow(u"Barkod Sonuna Ekle"_s, edtBarkodSon);
    edtArtno = numberEdit(GroupBox1, "edtArtno", u"1"_s, 6);
    fields->addRow(u"Artış Miktarı"_s, edtArtno);
    edtKontrol = new QCheckBox(u"Kontrol Sahası Ekle"_s, GroupBox1);
    edtKontrol->setObjectName(u"edtKontrol"_s);
    edtKontrol->setChecked(true);
    fields->addRow(QString(), edtKontrol);
    group->addLayout(fields);
    auto *method = new QVBoxLayout;
    method->addWidget(new QLabel(u"Barkod Oluşturma Yöntemi"_s, GroupBox1));
    edtAktar = new QComboBox(GroupBox1);
    edtAktar->setObjectName(u"edtAktar"_s);
    // The order matters: options() recognises the replacing method by its position, index 1.
    edtAktar->addItems({u"1.Yenileri Aktar"_s, u"2.Silerek Aktar"_s});
    method->addWidget(edtAktar);
    auto *explanation = new QLabel(Explanation, GroupBox1);
    explanation->setObjectName(u"lblAciklama"_s);
    explanation->setWordWrap(true);
    method->addWidget(explanation);
    method->addStretch();
    group->addLayout(method, 1);
    // Stops the group from growing taller than it needs, which leaves spare height to the rest of
    // the page.
    GroupBox1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Position 0 puts the parameters at the top of the list page's layout.
    listLayout().insertWidget(0, GroupBox1);
}

Tfstok_barkodolustur::~Tfstok_barkodolustur() = default;

CardBarcodeConditions Tfstok_barkodolustur::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    // The flag is true for E in either case with blanks around it; empty or any other text lists
    // cards with and without barcodes.
    return {.stockFrom = page.text(u"edtStk1"_s),
            .stockTo = page.text(u"edtStk2"_s),
            .group = page.text(u"edtSgrup"_s),
            .withoutBarcodeOnly = page.text(u"edtNotBarkod"_s).trimmed().toUpper() == u"E"_s};
}

// Takes a snapshot of the fields without judging it. A blank number becomes 0, and it is left to
// checkGenerationOptions to deal with unsuitable values. Any combo position other than 1 means new
// barcodes only, so the deleting method is never the fallback.
GenerationOptions Tfstok_barkodolustur::options() const
{
    return {.first = edtBasno->text().toLongLong(),
            .length = edtBasamak->text().toInt(),
            .prefix = edtBarkodBas->text().trimmed(),
            .suffix = edtBarkodSon->text().trimmed(),
            .step = edtArtno->text().toLongLong(),
            .checkDigit = edtKontrol->isChecked(),
            .method = edtAktar->currentIndex() == 1 ? GenerationMethod::Replace : GenerationMethod::NewOnly};
}

// Selects all of the card's columns plus the barcode. tbBarkodOlusturClick also calls this to
// refresh the list.
void Tfstok_barkodolustur::SorguAc()
{
    const framework::SqlStatement statement = cardBarcodeStatement(conditions(), u"S.*, B.STBARKOD"_s);
    openQuery(statement.sql, statement.params);
}

void Tfstok_barkodolustur::tbBarkodOlusturClick()
{
    // Anything but an explicit yes leaves before a single barcode is touched, which matters
    // because the second method deletes existing ones.
    if (core::MesajGoster(messages::GenerationQuestion, u"Dikkat"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    const GenerationOptions o = options();
    // The call returns nothing that is looked at, so it can stop the generation only by throwing.
    // It stands before the progress window and the first database change.
    checkGenerationOptions(o);
    GenerationResult result;
    {
        const std::unique_ptr<framework::ProgressWindow> progress = framework::ShowProgress(this, windowTitle());
        result = generateBarcodes(session().DBConn, conditions(), o, *progress);
    }
    // Reloaded before the message, so the new barcodes are already in the list when the user reads
    // the counts.
    SorguAc();
    QString text = QString::number(result.created) + messages::GenerationDone;
    // The second line appears only when some barcodes were kept: 12 created and 3 kept give two
    // lines, 12 and 0 give one.
    if (result.kept > 0)
        text += u"\n"_s + QString::number(result.kept) + messages::GenerationKept;
    core::MesajGoster(text, QString(), core::MesajTipi::Tamam);
}

// The window is handed to the host first and then given its starting state by FormShow, which the
// constructor does not call.
Tfstok_barkodolustur *stok_barkodolusturAc(core::Session &session)
{
    auto *form = new Tfstok_barkodolustur(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
