#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::quotations {

class QuotationDocument;

/// The revision number after `revno`: "1" for a blank one, one more for a
/// number, empty for any other text.
QString nextRevisionNumber(const QString &revno);

/// What a new revision sets in the quotation's header: TARIH the working
/// date, HAZIRLAYA2 the user's personnel code, KONTROLEDEN empty, REVIZYON
/// "E", REVNO the next number, ONAYKODU the initial approval state
/// (documents::newQuotationApproval).
struct RevisionValues
{
    QDate tarih;
    QString hazirlayan;
    QString revno;
    QString onayKodu;

    /// The values of the revision after `revno`, by the session.
    static RevisionValues after(core::Session &session, const QString &revno);
    /// Each header column with its value.
    QList<std::pair<QString, QVariant>> columns() const;
};

/// Keeps quotation `fisno` as it is stored as a revision: the header and
/// its lines copied into TEKLIF_LOG and TEKHAR_LOG with LOGTIP "R" (the
/// revision's note its REVACIK) and, under the approval workflow, the
/// revision's approval rows (writeRevisionRows). Inside the caller's
/// transaction, database errors passing to it. False, with nothing
/// written, when the dictionary keeps no history of TEKLIF.
bool archiveRevision(core::Session &session, double fisno);

/// RevizeOlarakKaydet of a quotation document, one transaction for the
/// history copy, the approval rows and the header: the save that posts the
/// header's new values writes the revision first inside its transaction,
/// so a save refused or failed leaves no revision.
class QuotationRevision
{
public:
    QuotationRevision(core::Session &session, QuotationDocument &document);
    ~QuotationRevision();
    QuotationRevision(const QuotationRevision &) = delete;
    QuotationRevision &operator=(const QuotationRevision &) = delete;

    /// Joins the save of `editor` (the header's), whose own hooks are bound
    /// already: a revision's save writes it after them, first inside the
    /// transaction.
    void bind(framework::RecordEditor &editor);

    /// Makes a revision of the quotation shown. A new quotation, or one with
    /// changes not saved (the header's or, `linesModified`, its lines'),
    /// is told "Önce kaydetmelisiniz"; with `lUyari` the user is asked
    /// "Yeni revizyon oluşturmak istediğinize emin misiniz?" first and told
    /// "İşlem tamamlanmıştır" at the end. Without TEKLIF's history nothing
    /// happens. The header takes the RevisionValues and `save` saves it as
    /// the caller's save button does; refused or failed (told by the save),
    /// the header's edit is taken back. Made, the header is put into edit
    /// again for the new revision. Returns whether the revision was made.
    bool RevizeOlarakKaydet(bool lUyari, bool linesModified, const std::function<void()> &save);

    /// The revision of stored quotation `fisno` without a window, inside the
    /// caller's transaction (the revision swap's): archiveRevision and the
    /// header's RevisionValues written. Without TEKLIF's history it
    /// refuses (platform::UserError), so that no state is lost.
    void writeStoredRevision(double fisno);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
