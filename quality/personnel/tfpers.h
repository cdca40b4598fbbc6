#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {
class TDokYonet;
}

namespace vexa::quality {

/// The personnel card (PERS), edited in place: own staff (kind "K") or the
/// staff of the authorised service partners ("S"), each kind with its
/// screen, right module and list; the page "Diğer" for users with the
/// right PERS_DIGER; the person's documents (a partner's person under
/// PKODU3, so the two kinds keep separate lists). A save runs the register's
/// checks, a deletion its guards and writes the event log.
class Tfpers final : public framework::TForm1
{
public:
    explicit Tfpers(core::Session &session, QWidget *parent = nullptr);
    ~Tfpers() override;

    /// The kind, "K" or "S".
    QString cCKP;
    /// The code a new card starts with.
    QString FDefDeger;

    platform::QueryDataset &pers() const;

    void MasterShow() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void dSourceStateChange() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void dSetBeforeDelete() override;
    void persNewRecord();

    // The popup menu's items.
    void MailGonder1Click();
    void SmsGonder1Click();
    void ServisPersGecis1Click();
    void KimlikOnClick();
    void KimlikArkaClick();
    /// "Excel Dökümü" and "Excel Form Dizaynı": the card written into an
    /// Excel template through design "F_PERSXLS", and that design's list.
    void ExcelDokumu1Click();
    void ExcelFormDizayni1Click();

    QWidget *TabDiger;
    QWidget *TabBelge;
    framework::TDokYonet *DokYonet1;
    QAction *MailGonder1;
    QAction *SmsGonder1;
    QAction *AktifPasif1;
    QAction *ServisPersGecis1;
    QAction *KimlikOn1;
    QAction *KimlikArka1;
    QAction *WordDokumu1;
    QAction *ExcelDokumu1;
    QAction *ExcelFormDizayni1;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the personnel card is opened.
struct PersonnelCardOpening
{
    /// "K" own staff, "S" authorised-service staff; another kind lists both.
    QString cCKP = QStringLiteral("K");
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString FDefDeger{};
    QString cActivePage{};

    static PersonnelCardOpening fromCall(const core::OpenerCall &call);
};

/// Opens the personnel card (`persAc`): the kind's condition and the user's
/// authorisation codes join `csorgu`; with `lsorgu` the filter dialog comes
/// first (cancelled: nullptr).
Tfpers *persAc(core::Session &session, const PersonnelCardOpening &opening);

} // namespace vexa::quality
