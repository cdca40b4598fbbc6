#include "accounts/repchange/tfcarikart_temdeg.h"

#include "accounts/codelookupedit.h"
#include "accounts/repchange/representativechange.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"

#include <QAction>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

namespace {

const QString Warning = QStringLiteral("Uyarı");

void tell(const QString &text)
{
    core::MesajGoster(text, Warning, core::MesajTipi::Tamam);
}

} // namespace

Tfcarikart_temdeg::Tfcarikart_temdeg(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fcarikart_temdeg"));
    setWindowTitle(QStringLiteral("Müşteri Temsilci Değişimi"));
    resize(640, 330);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", QStringLiteral("     &Tamam     "), 10, button);
    ToolButton4 = framework::addFormButton(ToolBar1, session, "ToolButton4", QStringLiteral("Çı&kış"), 0, button);
    connect(ToolButton3, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton3Click(); }); });
    connect(ToolButton4, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton4Click(); }); });
    layout->addWidget(ToolBar1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    const QString pers = QStringLiteral("PERS");
    const QString pkodu = QStringLiteral("PKODU");
    const QString okod = QStringLiteral("OKOD");
    const QString salesStaff = QStringLiteral("SATELEMAN='E'");
    Edit1 = codeLookupEdit(session, panel, "Edit1", pers, pkodu, salesStaff);
    Edit2 = codeLookupEdit(session, panel, "Edit2", pers, pkodu, salesStaff);
    Edit3 = codeLookupEdit(session, panel, "Edit3", okod, okod, QStringLiteral("falan='MOZELKOD1'"));
    Edit4 = codeLookupEdit(session, panel, "Edit4", okod, okod, QStringLiteral("falan='MOZELKOD2'"));
    Edit5 = codeLookupEdit(session, panel, "Edit5", okod, okod, QStringLiteral("falan='MOZELKOD3'"));
    edtGrupKod = codeLookupEdit(session, panel, "edtGrupKod", okod, okod, QStringLiteral("FALAN='CKARTGRUP'"));
    edtBolgeKod = codeLookupEdit(session, panel, "edtBolgeKod", okod, okod, QStringLiteral("falan='CAR_BOLKOD'"));
    edtpOkod1 = codeLookupEdit(session, panel, "edtpOkod1", okod, okod, QStringLiteral("falan='POKOD1'"));
    edtpOkod2 = codeLookupEdit(session, panel, "edtpOkod2", okod, okod, QStringLiteral("falan='POKOD2'"));
    edtpOkod3 = codeLookupEdit(session, panel, "edtpOkod3", okod, okod, QStringLiteral("falan='POKOD3'"));
    edtPgrKod2 = codeLookupEdit(session, panel, "edtPgrKod2", okod, okod, QStringLiteral("falan='POKOD4'"));
    edtPgrKod3 = codeLookupEdit(session, panel, "edtPgrKod3", okod, okod, QStringLiteral("falan='POKOD5'"));
    edSemt = codeLookupEdit(session, panel, "edSemt", QStringLiteral("SEMT"), QStringLiteral("SEMT"));
    edSehir = codeLookupEdit(session, panel, "edSehir", QStringLiteral("SEHIR"), QStringLiteral("SEHIR"));
    const struct
    {
        const char *label;
        QWidget *edit;
    } left[] = {{"Eski Müşteri Temsilcisi", Edit1}, {"Yeni Müşteri Temsilcisi", Edit2}, {"Cari Öz.Kod 1", Edit3},
                {"Cari Öz.Kod 2", Edit4},           {"Cari Öz.Kod 3", Edit5},           {"Cari Grup Kod", edtGrupKod},
                {"Bölge Kodu", edtBolgeKod}},
      right[] = {{"Paz.Özel Kod 1", edtpOkod1}, {"Paz.Özel Kod 2", edtpOkod2}, {"Paz.Özel Kod 3", edtpOkod3},
                 {"Paz.Grup Kod", edtPgrKod2},   {"Paz.Grup Kod", edtPgrKod3},   {"Semt", edSemt},
                 {"Şehir", edSehir}};
    for (int row = 0; row < 7; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(left[row].label), panel), row, 0);
        grid->addWidget(left[row].edit, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(right[row].label), panel), row, 2);
        grid->addWidget(right[row].edit, row, 3);
    }
    lblNot = new QLabel(QStringLiteral("Not : Temsilci değişim işlemi; müşteri aday ve cari kartlarına uygulanır. "
                                       "Fatura, teklif gibi hareketler etkilenmez"),
                        panel);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    lblNot->setWordWrap(true);
    grid->addWidget(lblNot, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);
    layout->addWidget(panel, 1);
}

Tfcarikart_temdeg::~Tfcarikart_temdeg() = default;

RepresentativeChange Tfcarikart_temdeg::change() const
{
    RepresentativeChange c;
    c.oldCode = Edit1->text();
    c.newCode = Edit2->text();
    const struct
    {
        const char *column;
        const framework::TaComboEdit *edit;
    } narrowing[] = {{"OZELKOD1", Edit3},     {"OZELKOD2", Edit4},     {"OZELKOD3", Edit5},  {"GRKOD", edtGrupKod},
                     {"BOLGEKOD", edtBolgeKod}, {"OZELKODP1", edtpOkod1}, {"OZELKODP2", edtpOkod2}, {"OZELKODP3", edtpOkod3},
                     {"GRKOD2", edtPgrKod2},  {"GRKOD3", edtPgrKod3},  {"SEMT", edSemt},     {"SEHIR", edSehir}};
    for (const auto &n : narrowing)
        c.narrowing.append({QLatin1String(n.column), n.edit->text()});
    return c;
}

void Tfcarikart_temdeg::ToolButton3Click()
{
    const RepresentativeChange c = change();
    if (sameRepresentative(c)) {
        tell(QStringLiteral("Farklı temsilci giriniz"));
        return;
    }
    if (updatableKinds(m_session).isEmpty()) {
        core::UyariGoster(QStringLiteral("Bu bölüm için yetkiniz yok"));
        return;
    }
    if (core::MesajGoster(QStringLiteral("Temsilci kodu  ") + c.oldCode + QStringLiteral("  olan müşteri kartlarının temsilci kodu  ")
                              + c.newCode + QStringLiteral("  olarak değiştirilecektir. Devam?"),
                          Warning, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    try {
        changeRepresentative(m_session, c);
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "Temsilci değişikliği tamamlanamadı:" << e.details();
        tell(QStringLiteral("!!! İşlem tamamlanamadı !!!"));
        return;
    } catch (const platform::UserError &e) {
        qWarning().noquote() << "Temsilci değişikliği tamamlanamadı:" << e.details();
        tell(QStringLiteral("!!! İşlem tamamlanamadı !!!"));
        return;
    }
    tell(QStringLiteral("İşlem tamamlanmıştır"));
    Edit1->clear();
    Edit2->clear();
}

void Tfcarikart_temdeg::ToolButton4Click()
{
    close();
}

void Tfcarikart_temdeg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        ToolButton4->trigger();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ToolButton3->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tfcarikart_temdeg::showEvent(QShowEvent *event)
{
    framework::paintInContentColour(m_session, *this);
    QWidget::showEvent(event);
}

void registerRepresentativeChange(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfcarikart_temdeg"), [](core::Session &session) {
        return new Tfcarikart_temdeg(session);
    });
}

} // namespace vexa::accounts
