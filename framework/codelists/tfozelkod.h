#pragma once

#include "framework/forms/tfbaseformdbm.h"

class QLabel;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {

class DbEdit;
class DbMemo;
class TQVLDBComEdit5;

/// The code-list card: the codes of one group of OKOD (`fistipi`), captioned
/// and sized by the group's row of the catalogue YOKOD. Its entry page is
/// its own: the code, the upper code (an OKOD of the parent group, shown
/// only for a group that has one) and two descriptions. A code is typed only
/// for a new row; a saved row always has its group and a code within the
/// group's length (a default code too long is refused, not filled in), and a
/// blank upper code is stored blank rather than NULL.
class Tfozelkod final : public TfBaseFormDBM
{
public:
    explicit Tfozelkod(core::Session &session, QWidget *parent = nullptr);
    ~Tfozelkod() override;

    /// The code group (FALAN) the card lists and adds to.
    QString fistipi;
    /// A code the card opens on, on a new record of the entry page.
    QString DefDeger;
    /// A default brand from the opener; the card itself has no use for it.
    QString cMarvekMarkaDef;

    void MasterShow() override;
    void dSourceStateChange() override;
    void dSetBeforePostCheck() override;
    void btniptalClick() override;

    DbEdit *DBEdit1;
    QLabel *Label2;
    TQVLDBComEdit5 *DBEdtUstOKod;
    DbMemo *DBMemo1;
    DbMemo *DBMemo2;

private:
    /// Reads the group's catalogue row into the caption, the parent group
    /// and the code length.
    void readGroup();
    /// Whether `code` is within the group's code length; when it is not,
    /// the user is told the length ("Kod en fazla … karakter olabilir").
    bool codeFits(const QString &code) const;

    QString cBaslik;
    QString cUstFAlan;
    int nPKeyLength = 0;
};

/// How the code-list card is opened: the group `fistipi`, `lyeni` on a new
/// record with `DefDeger` as its code; `cMarvekMarkaDef` (a brand) is
/// handed to the card.
struct CodeListOpening
{
    bool lyeni = false;
    QString fistipi{};
    QString DefDeger{};
    QString cMarvekMarkaDef{};

    static CodeListOpening fromCall(const core::OpenerCall &call);
};

/// Opens the code-list card (`ozelkodAc`).
Tfozelkod *ozelkodAc(core::Session &session, const CodeListOpening &opening);

} // namespace vexa::framework
