#include "ledger/vouchers/tfmhfisgririsi.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/filter/sorguekraniac.h"
#include "framework/forms/windowhost.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/progress/progresswindow.h"
#include "framework/widgets/actiontrigger.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfaturagiris.h"
#include "ledger/vouchers/tfmhfisturusecimi.h"
#include "ledger/vouchers/vouchercopy.h"
#include "ledger/vouchers/voucherprint.h"
#include "ledger/vouchers/workbookimport.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "printing/engine/documentprint.h"
#include "printing/engine/formbasim.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

/// A column of the lines: its field, its caption and, for a field with
/// rules, the voucher's name of it.
struct LineColumn
{
    const char16_t *name;
    const char16_t *caption;
    std::optional<LineField> field;
    bool amount;
};
const LineColumn LineColumns[] = {
    {u"HESAPKODU", u"Hesap Kodu", LineField::HESAPKODU, false},
    {u"ACIKLAMA", u"Açıklama", std::nullopt, false},
    {u"DOVKOD", u"Döviz", LineField::DOVKOD, false},
    {u"DOVKUR", u"Kur", LineField::DOVKUR, true},
    {u"BORC", u"Borç", LineField::BORC, true},
    {u"ALACAK", u"Alacak", LineField::ALACAK, true},
    {u"BORCTL", u"Borç TL", LineField::BORCTL, true},
    {u"ALACAKTL", u"Alacak TL", LineField::ALACAKTL, true},
    {u"MASMERKOD", u"Masraf Merkezi", LineField::MASMERKOD, false},
    {u"ODEMETURU", u"Ödeme Türü", std::nullopt, false},
};

QString lineCellText(const VoucherLine &line, const QString &name)
{
    const auto number = [](double v) { return QString::number(v, 'f', 2); };
    if (name == u"HESAPKODU")
        return line.HESAPKODU;
    if (name == u"ACIKLAMA")
        return line.ACIKLAMA;
    if (name == u"DOVKOD")
        return line.DOVKOD;
    if (name == u"DOVKUR")
        return QString::number(line.DOVKUR);
    if (name == u"BORC")
        return number(line.BORC);
    if (name == u"ALACAK")
        return number(line.ALACAK);
    if (name == u"BORCTL")
        return number(line.BORCTL);
    if (name == u"ALACAKTL")
        return number(line.ALACAKTL);
    if (name == u"MASMERKOD")
        return line.MASMERKOD;
    return line.ODEMETURU;
}

QString typeName(const QString &type)
{
    namespace t = voucherType;
    static const QHash<QString, QString> names{{t::Opening, u"Açılış fişi"_s},
                                               {t::CashReceipt, u"Tahsil fişi"_s},
                                               {t::CashPayment, u"Tediye fişi"_s},
                                               {t::Journal, u"Mahsup fişi"_s},
                                               {t::Special, u"Özel fiş"_s},
                                               {t::ExchangeDifference, u"Kur farkı fişi"_s},
                                               {t::Closing, u"Kapanış fişi"_s}};
    return names.value(type);
}

} // namespace

TfmhFisGririsi::TfmhFisGririsi(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , m_voucher(std::make_unique<JournalVoucher>(session))
    , m_print(std::make_unique<VoucherPrint>(session))
{
    setObjectName(u"fmhFisGririsi"_s);
    setWindowTitle(u"Muhasebe Fişleri"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);

    auto *header = new QGridLayout;
    m_kind = new QLabel(this);
    m_kind->setObjectName(u"lblFisTuru"_s);
    m_tarih = new QDateEdit(this);
    m_tarih->setObjectName(u"TARIH"_s);
    m_tarih->setCalendarPopup(true);
    m_tarih->setDisplayFormat(u"dd.MM.yyyy"_s);
    m_evrakNo = new QLineEdit(this);
    m_evrakNo->setObjectName(u"EVRAKNO"_s);
    m_aciklama = new QLineEdit(this);
    m_aciklama->setObjectName(u"ACIKLAMA"_s);
    header->addWidget(new QLabel(u"Fiş Türü"_s, this), 0, 0);
    header->addWidget(m_kind, 0, 1);
    header->addWidget(new QLabel(u"Tarih"_s, this), 0, 2);
    header->addWidget(m_tarih, 0, 3);
    header->addWidget(new QLabel(u"Evrak No"_s, this), 1, 0);
    header->addWidget(m_evrakNo, 1, 1);
    header->addWidget(new QLabel(u"Açıklama"_s, this), 1, 2);
    header->addWidget(m_aciklama, 1, 3);

    m_grid = new QTableWidget(0, int(std::size(LineColumns)), this);
    m_grid->setObjectName(u"cxGrid1"_s);
    QStringList captions;
    for (const LineColumn &c : LineColumns)
        captions << QString::fromUtf16(c.caption);
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::cellChanged, this, &TfmhFisGririsi::lineEdited);

    m_totals = new QLabel(this);
    m_totals->setObjectName(u"lblToplam"_s);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const QString &name, auto handler) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button(u"Yeni Fiş"_s, u"btnYeniFis"_s, [this] { newVoucher(); });
    button(u"Yeni Satır"_s, u"btnYeniSatir"_s, [this] { appendLine(); });
    button(u"Satır Sil"_s, u"btnSatirSil"_s, [this] { removeCurrentLine(); });
    button(u"Kaydet"_s, u"btnKaydet"_s, [this] { save(); });
    button(u"Sil"_s, u"btnSil"_s, [this] { remove(); });
    buttons->addStretch();
    buttons->addWidget(m_totals);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    PpMenu = new QMenu(this);
    FaturaGirisi1 = PpMenu->addAction(u"Fatura Girişi"_s);
    FaturaGirisi1->setObjectName(u"FaturaGirisi1"_s);
    addAction(FaturaGirisi1);
    connect(FaturaGirisi1, &QAction::triggered, this, &TfmhFisGririsi::FaturaGirisi1Click);
    KopyasiniOlustur1 = PpMenu->addAction(u"Kopyasını Oluştur"_s);
    KopyasiniOlustur1->setObjectName(u"KopyasiniOlustur1"_s);
    KopyasiniOlustur1->setShortcut(QKeySequence(Qt::Key_F3));
    KopyasiniOlustur1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(KopyasiniOlustur1);
    connect(KopyasiniOlustur1, &QAction::triggered, this, [this] { KopyasiniOlustur1Click(); });
    const auto item = [this](const QString &caption, const QString &name, const QKeySequence &key,
                             void (TfmhFisGririsi::*handler)()) {
        QAction *action = PpMenu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        framework::onTriggered(action, this, handler);
        return action;
    };
    FisBasimi1 = item(u"Fiş Basımı"_s, u"FisBasimi1"_s, QKeySequence(Qt::Key_F4), &TfmhFisGririsi::FisBasimi1Click);
    ExceldenFisAktarimi1 = item(u"Excel'den Fiş Aktarımı"_s, u"ExceldenFisAktarimi1"_s, QKeySequence(),
                                &TfmhFisGririsi::ExceldenFisAktarimi1Click);
    FisDizayni1 = item(u"Fiş Dizaynı"_s, u"FisDizayni1"_s, QKeySequence(Qt::SHIFT | Qt::Key_F4),
                       &TfmhFisGririsi::FisDizayni1Click);
    auto *lookup = new QAction(m_grid);
    lookup->setObjectName(u"HesapListesi1"_s);
    lookup->setShortcut(QKeySequence(Qt::Key_F6));
    lookup->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->addAction(lookup);
    framework::onTriggered(lookup, this, &TfmhFisGririsi::cxGrid1ButtonClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PpMenu->popup(mapToGlobal(at)); });
}

TfmhFisGririsi::~TfmhFisGririsi() = default;

JournalVoucher &TfmhFisGririsi::voucher() const
{
    return *m_voucher;
}

QString TfmhFisGririsi::cFisTuru() const
{
    return m_voucher->header.FISTURU;
}

bool TfmhFisGririsi::newVoucher()
{
    if (!core::documentAllowed(session(), u"M_MUH_FIS"_s, core::DocumentAccess::Create, core::Notify::Show))
        return false;
    const QString type = mhFisTuruSecimiAc(session(), this);
    if (type.isEmpty())
        return false;
    m_voucher = std::make_unique<JournalVoucher>(session());
    m_voucher->create(type);
    m_stored = false;
    showVoucher();
    return true;
}

bool TfmhFisGririsi::openVoucher(double fisNo)
{
    auto voucher = std::make_unique<JournalVoucher>(session());
    if (!voucher->open(fisNo))
        return false;
    m_voucher = std::move(voucher);
    m_stored = true;
    showVoucher();
    return true;
}

void TfmhFisGririsi::showVoucher()
{
    const VoucherHeader &h = m_voucher->header;
    m_showing = true;
    m_kind->setText(h.FISTURU + u"  "_s + typeName(h.FISTURU));
    m_tarih->setDate(h.TARIH);
    m_evrakNo->setText(h.EVRAKNO);
    m_aciklama->setText(h.ACIKLAMA);
    m_grid->setRowCount(int(m_voucher->lines.size()));
    m_showing = false;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        showLine(row);
    FaturaGirisi1->setVisible(h.FISTURU == voucherType::CashReceipt || h.FISTURU == voucherType::CashPayment
                              || h.FISTURU == voucherType::Journal);
    ExceldenFisAktarimi1->setVisible(!m_voucher->isCashVoucher());
    showTotals();
}

void TfmhFisGririsi::showLine(int row)
{
    const bool showing = std::exchange(m_showing, true);
    const VoucherLine &line = m_voucher->lines.at(row);
    for (int column = 0; column < int(std::size(LineColumns)); ++column) {
        const LineColumn &c = LineColumns[column];
        auto *item = new QTableWidgetItem(lineCellText(line, QString::fromUtf16(c.name)));
        if (c.amount)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(row, column, item);
    }
    m_showing = showing;
}

void TfmhFisGririsi::showTotals()
{
    m_voucher->computeTotals();
    const VoucherHeader &h = m_voucher->header;
    m_totals->setText(u"Borç: %1   Alacak: %2   Bakiye: %3"_s.arg(h.TBORCTL, 0, 'f', 2)
                          .arg(h.TALACAKTL, 0, 'f', 2)
                          .arg(h.TBORCTLBAKIYE + h.TALACAKTLBAKIYE, 0, 'f', 2));
}

void TfmhFisGririsi::lineEdited(int row, int column)
{
    if (m_showing || row >= m_voucher->lines.size())
        return;
    const LineColumn &c = LineColumns[column];
    const QString text = m_grid->item(row, column)->text();
    VoucherLine &line = m_voucher->lines[row];
    try {
        if (c.field)
            m_voucher->setLineValue(row, *c.field, c.amount ? QVariant(text.trimmed().replace(u',', u'.')) : QVariant(text));
        else if (QStringView(c.name) == u"ACIKLAMA")
            line.ACIKLAMA = text;
        else
            line.ODEMETURU = text.trimmed();
    } catch (const platform::Abort &) {
        // Told by the voucher; the line shows as the refusal left it.
    }
    m_stored = false;
    showLine(row);
    showTotals();
}

void TfmhFisGririsi::appendLine()
{
    m_voucher->appendLine();
    m_stored = false;
    showVoucher();
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
}

void TfmhFisGririsi::removeCurrentLine()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_voucher->lines.size())
        return;
    m_voucher->removeLine(row);
    m_stored = false;
    showVoucher();
}

void TfmhFisGririsi::takeHeader()
{
    VoucherHeader &h = m_voucher->header;
    h.TARIH = m_tarih->date();
    h.EVRAKNO = m_evrakNo->text();
    h.ACIKLAMA = m_aciklama->text();
    for (VoucherLine &line : m_voucher->lines)
        line.TARIH = h.TARIH;
}

bool TfmhFisGririsi::save()
{
    takeHeader();
    bool saved = false;
    try {
        saved = m_voucher->save();
    } catch (const platform::Abort &) {
        // A check told its refusal.
    }
    m_stored = m_stored || saved;
    showVoucher();
    return saved;
}

bool TfmhFisGririsi::remove()
{
    if (core::MesajGoster(u"Bu kaydı silmek istediğinizden emin misiniz?"_s, u"Dikkat"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return false;
    bool removed = false;
    try {
        removed = m_voucher->remove();
    } catch (const platform::Abort &) {
    }
    if (removed)
        close();
    return removed;
}

void TfmhFisGririsi::FaturaGirisi1Click()
{
    if (!FaturaGirisi1->isVisible())
        return;
    mhFaturaGirisiAc(*this);
    m_stored = false;
    showVoucher();
}

TfmhFisGririsi *TfmhFisGririsi::KopyasiniOlustur1Click()
{
    takeHeader();
    if (!m_stored) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return nullptr;
    }
    if (core::MesajGoster(u"Fiş kopyasını oluşturmak istediğinize emin misiniz?"_s, u"Dikkat"_s,
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return nullptr;
    const double copied = session().registry().part<VoucherCopy>().copy(session(), m_voucher->header.FISNO);
    if (copied <= 0)
        return nullptr;
    return mhFisGirisiAc({.session = session(),
                          .csorgu = platform::SqlCondition::equals(u"FISNO"_s, copied),
                          .cActivePage = u"1"_s,
                          .sender = this});
}

VoucherPrint &TfmhFisGririsi::printData() const
{
    return *m_print;
}

void TfmhFisGririsi::FisBasimi1Click()
{
    takeHeader();
    if (!m_stored) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return;
    }
    m_print->read(m_voucher->header.FISNO);
    printing::FormBasim(session(), printing::documentPrint(voucherDocument(*m_print, this), QString()));
}

void TfmhFisGririsi::FisDizayni1Click()
{
    if (m_stored)
        m_print->read(m_voucher->header.FISNO);
    framework::RaporListesiAc(session(), voucherDocument(*m_print, this));
}

void TfmhFisGririsi::ExceldenFisAktarimi1Click()
{
    if (!ExceldenFisAktarimi1->isVisible())
        return;
    const QString path = framework::dialogService().chooseExcelFile(
        u" - Aktarılacak Excel dosyasında ilk satırda başlık olmalıdır.\r   Aktarım 2. satırdan başlar.\r"
        " - 1.Sutunda Hesapkodu, 2.Sutunda Borç, 3. Sutunda Alacak olmalıdır."_s);
    if (path.isEmpty())
        return;
    takeHeader();
    {
        framework::ProgressWindow progress(this, u"Excel'den Fiş Aktarımı"_s);
        progress.show();
        importVoucherWorkbook(session(), *m_voucher, path, &progress);
    }
    m_stored = false;
    showVoucher();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
}

void TfmhFisGririsi::cxGrid1ButtonClick()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    if (row < 0 || row >= m_voucher->lines.size() || column < 0)
        return;
    const QString fieldName = QString::fromUtf16(LineColumns[column].name);
    std::optional<framework::LookupRequest> request = lineLookup(*m_voucher, row, fieldName);
    if (!request)
        return;
    request->searchText = m_grid->item(row, column)->text();
    const framework::LookupResult chosen = framework::ListedenSec(session(), *request);
    if (!chosen || chosen->isEmpty())
        return;
    // Typed into the cell, so the line's rules answer the choice.
    m_grid->item(row, column)->setText(chosen->first());
}

std::optional<framework::LookupRequest> lineLookup(const JournalVoucher &voucher, int row, const QString &fieldName)
{
    framework::LookupRequest r;
    const auto code = [&](const QString &table, const QString &key, const QString &filter = {}) {
        r.table = table;
        r.keyField = key;
        r.order = key;
        r.filter = filter;
    };
    if (fieldName == u"HESAPKODU") {
        code(u"MHHESAPPLAN"_s, u"HESAPKODU"_s);
        r.listCode = !voucher.isCashVoucher() ? u"2"_s : row == 0 ? u"0"_s : u"1"_s;
    } else if (fieldName == u"DOVKOD") {
        code(u"DOVIZ"_s, u"DOVKOD"_s);
    } else if (fieldName == u"MASMERKOD") {
        code(u"MHMASRAF"_s, u"MASMERKOD"_s);
    } else if (fieldName == u"BELGETURU" || fieldName == u"ODEMETURU") {
        code(u"OKOD"_s, u"OKOD"_s, u"falan='%1'"_s.arg(fieldName));
    } else if (fieldName == u"KNO") {
        code(u"KULLAN"_s, u"KNO"_s, u"AKTIF='E'"_s);
    } else {
        return std::nullopt;
    }
    return r;
}

framework::PrintListRequest voucherDocument(VoucherPrint &print, QWidget *sender)
{
    framework::PrintListRequest request;
    request.FRkodu = u"F_MHFISM"_s;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &print.qmhfish;
    request.FDSetMaster = &print.qmhfism;
    request.datasets = {{u"MHFISM"_s, &print.qmhfism}, {u"MHFISH"_s, &print.qmhfish}};
    request.FSenderForm = sender;
    return request;
}

TfmhFisGririsi *mhFisGirisiAc(const core::OpenerCall &call)
{
    core::Session &s = call.session;
    if (!core::documentAllowed(s, u"M_MUH_FIS"_s, call.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open,
                               core::Notify::Show))
        return nullptr;
    platform::SqlCondition where = call.csorgu;
    if (call.lsorgu) {
        const auto filter = framework::SorguEkraniAc(s, u"MHFISM"_s, u"Muhasebe Fişleri"_s);
        if (!filter)
            return nullptr;
        where = filter->where;
    }
    double fisNo = 0;
    if (!call.lyeni) {
        platform::Query q(s.DBConn, u"SELECT FISNO FROM MHFISM"_s + where.where() + u" ORDER BY FISNO DESC"_s);
        q.exec(where.params());
        if (q.next())
            fisNo = q.number(u"FISNO"_s);
        q.finish();
    }
    auto *form = new TfmhFisGririsi(s);
    const bool shown = fisNo > 0 ? form->openVoucher(fisNo) : form->newVoucher();
    if (!shown) {
        delete form;
        return nullptr;
    }
    framework::openChildWindow(form);
    return form;
}

void registerVoucherForms(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"mhFisGirisiAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments(call).refuseUnread();
        mhFisGirisiAc(call);
    });
    openers.registerOpener(u"mhFisTuruSecimiAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        const auto answer = a.checked(a.value<VoucherTypeAnswer>(u"cTur"_s));
        const QString chosen = mhFisTuruSecimiAc(call.session, framework::formOf(call.sender));
        if (answer)
            answer(chosen);
    });
}

} // namespace vexa::ledger
