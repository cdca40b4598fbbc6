/*
 * Shows and edits the codes of one group, with the form shaped by the group's catalogue row. The
 * constructor builds the controls and the record defaults before the group is known; the opener
 * then sets `fistipi`, and MasterShow reads the catalogue and builds the filter from it. Saving
 * passes through the permission check, the required fields and the code length, any of which can
 * stop it with platform::Abort, and a blank upper code is normalised before the post.
 */
#include "framework/codelists/tfozelkod.h"

#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/codelists/codechangepermission.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/dbmemo.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

#include <QLabel>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace vexa::framework {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString SpecialCodeTable = QStringLiteral("OKOD");

QLabel *captionLabel(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(10, top + 2, 80, 21);
    return label;
}

template<typename Control>
Control *boundControl(const EditorFactory &factory, ControlKind kind, Dataset &record, const QString &field,
                     QWidget *parent, const QString &name, const QRect &geometry)
{
    // `Control` must match what the factory makes for `kind`: the cast gives null for another
    // type, and the result is used directly.
    auto *control = dynamic_cast<Control *>(factory.create(kind, &record, field, parent));
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

} // namespace

Tfozelkod::Tfozelkod(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fozelkod"));
    setWindowTitle(QStringLiteral("Özel Kod Bilgileri"));

    const EditorColors colors = EditorColors::fromSession(session);
    const EditorFactory factory(colors);
    captionLabel(TabGiris1, QStringLiteral("Label1"), QStringLiteral("Kod"), 10);
    DBEdit1 = boundControl<DbEdit>(factory, ControlKind::Edit, dSet, QStringLiteral("OKOD"), TabGiris1,
                                  QStringLiteral("DBEdit1"), QRect(100, 10, 150, 21));
    Label2 = captionLabel(TabGiris1, QStringLiteral("Label2"), QStringLiteral("Üst Kod"), 38);
    DBEdtUstOKod = new TQVLDBComEdit5(session, TabGiris1);
    DBEdtUstOKod->setObjectName(QStringLiteral("DBEdtUstOKod"));
    DBEdtUstOKod->setGeometry(100, 38, 150, 21);
    DBEdtUstOKod->link().setColors(colors);
    DBEdtUstOKod->link().bind(&dSet, QStringLiteral("USTOKOD"));
    DBEdtUstOKod->setOnClickButton([this] { DBEdtUstOKod->btnclick(); });
    DBEdtUstOKod->setOnExit([this] { DBEdtUstOKod->OnExitXX(); });
    captionLabel(TabGiris1, QStringLiteral("Label3"), QStringLiteral("Açıklama"), 66);
    DBMemo1 = boundControl<DbMemo>(factory, ControlKind::Memo, dSet, QStringLiteral("ACIKLAMA"), TabGiris1,
                                  QStringLiteral("DBMemo1"), QRect(100, 66, 420, 48));
    captionLabel(TabGiris1, QStringLiteral("Label4"), QStringLiteral("Açıklama 2"), 120);
    DBMemo2 = boundControl<DbMemo>(factory, ControlKind::Memo, dSet, QStringLiteral("ACIKLAMA2"), TabGiris1,
                                  QStringLiteral("DBMemo2"), QRect(100, 120, 420, 48));

    platform::DatasetEvents &events = dSet.events();
    // `fistipi` is still empty while the constructor runs, so the handler reads it through `this`
    // when a record is created. Copying it here would give new rows an empty group.
    events.onNewRecord = [this](Dataset &record) {
        record.fieldByName(QStringLiteral("FALAN")).setValue(fistipi);
        record.fieldByName(QStringLiteral("USTOKOD")).setValue(QString());
        record.fieldByName(QStringLiteral("OKOD")).setValue(QString());
    };
    // Blank, never NULL, so that a code without an upper code still
    // compares equal to the blank upper code.
    events.beforePost = [](Dataset &record) {
        platform::Field &upper = record.fieldByName(QStringLiteral("USTOKOD"));
        // Both "" and "   " become a single space; a value with other characters is stored as it
        // was entered.
        if (upper.asString().trimmed().isEmpty())
            upper.setValue(QStringLiteral(" "));
    };
}

Tfozelkod::~Tfozelkod() = default;

void Tfozelkod::readGroup()
{
    // The subquery takes the heading from the row with SIRA '00' in the same GRUP; MIN reduces
    // several such rows to one value, and gives NULL when there is none.
    platform::Query q(session().DBConn,
                      QStringLiteral("SELECT USTFALAN, ACIKLAMA, BOY, "
                                     "(SELECT MIN(X.ACIKLAMA) FROM YOKOD X WHERE X.GRUP = A.GRUP AND X.SIRA = '00') AS MACIKLAMA "
                                     "FROM YOKOD A WHERE A.FALAN = :FALAN"));
    q.bind(QStringLiteral("FALAN"), fistipi).exec();
    // Without a catalogue row the members keep their initial values: no parent group, no caption
    // and length 0, which codeFits takes as no limit.
    if (!q.next())
        return;
    // Trimmed because MasterShow tests for emptiness: a parent group stored as blanks must count
    // as none.
    cUstFAlan = q.text(QStringLiteral("USTFALAN")).trimmed();
    // With heading "Stok" and description "Renk" the caption is "Stok ; Renk". The separator also
    // makes the caption non-empty whenever a row was found.
    cBaslik = q.text(QStringLiteral("MACIKLAMA")) + QLatin1String(" ; ") + q.text(QStringLiteral("ACIKLAMA"));
    nPKeyLength = int(q.integer(QStringLiteral("BOY")));
}

void Tfozelkod::MasterShow()
{
    cmodul = QStringLiteral("M_TNM_OKOD");
    cTblName = SpecialCodeTable;
    // The filter and the catalogue values must be ready before the base MasterShow below, and both
    // depend on `fistipi`, which the opener has to set first.
    csorgu = SqlCondition::equals(QStringLiteral("FALAN"), fistipi);
    readGroup();
    const bool hasParent = !cUstFAlan.isEmpty();
    Label2->setHidden(!hasParent);
    DBEdtUstOKod->setHidden(!hasParent);
    // The upper code is looked up in the same table but under the parent group, so its choices
    // come from another group than the codes being edited. For a group without a parent the edit
    // is hidden.
    DBEdtUstOKod->setCodeLookup(
        {SpecialCodeTable, SqlCondition::equals(QStringLiteral("FALAN"), cUstFAlan), QStringLiteral("OKOD"), QStringLiteral("OKOD")});

    TfBaseFormDBM::MasterShow();

    resize(550, 300);
    EditorColors highlighted = EditorColors::fromSession(session());
    // Editable and read-only take the same colour as required, so the code edit stays highlighted
    // when it is disabled for a saved row.
    highlighted.edit = highlighted.readOnly = highlighted.required;
    DBEdit1->link().setColors(highlighted);
    // An empty caption means that no catalogue row was found; the constructor's title then stays.
    if (!cBaslik.isEmpty())
        setWindowTitle(cBaslik);
    // The edit keeps the field's size as its maximum length; the group's
    // shorter length is held by a validator.
    if (nPKeyLength > 0)
        DBEdit1->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,%1}$").arg(nPKeyLength)), DBEdit1));
    if (DefDeger.isEmpty())
        return;
    SayfaGec(TabSheet1, true);
    // Unlike the payment-type card, this one starts no insert itself. The state is tested first,
    // so a default code that cannot be used anyway raises no length warning. With length 3, "ABC"
    // is filled in, while "ABCD" warns and leaves the new record's code empty.
    if (dSet.state() == Dataset::State::Insert && codeFits(DefDeger))
        dSet.fieldByName(QStringLiteral("OKOD")).setText(DefDeger);
}

bool Tfozelkod::codeFits(const QString &code) const
{
    // A length of zero or less means no limit. The code is measured untrimmed, so with length 3
    // "AB " fits and "AB  " does not.
    if (nPKeyLength <= 0 || code.size() <= nPKeyLength)
        return true;
    core::UyariGoster(QStringLiteral("Kod en fazla %1 karakter olabilir").arg(nPKeyLength));
    return false;
}

void Tfozelkod::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    const bool inserting = dSet.state() == Dataset::State::Insert;
    // Enabled before the focus is set, since a disabled widget cannot take it. Leaving insert
    // state locks the code, which keeps a saved row's code from being retyped.
    DBEdit1->setEnabled(inserting);
    if (inserting)
        DBEdit1->setFocus();
}

void Tfozelkod::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    requireCodeChangeAllowed(session());
    // Trimmed for the test, so a code of spaces counts as missing. The group is checked too,
    // because a card opened with an empty `fistipi` would give its new rows no group.
    if (dSet.fieldByName(QStringLiteral("OKOD")).asString().trimmed().isEmpty()
        || dSet.fieldByName(QStringLiteral("FALAN")).asString().trimmed().isEmpty()) {
        core::UyariGoster(QStringLiteral("Eksik bilgi girdiniz"));
        throw platform::Abort();
    }
    // The validator covers typing in the edit; this also covers values that code puts into the
    // field. codeFits has already told the user, so no second message is needed.
    if (!codeFits(dSet.fieldByName(QStringLiteral("OKOD")).asString()))
        throw platform::Abort();
}

void Tfozelkod::btniptalClick()
{
    // Told before the delete is asked for.
    requireCodeChangeAllowed(session());
    // Not reached when changes are refused, as the check above throws.
    TfBaseFormDBM::btniptalClick();
}

CodeListOpening CodeListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(CodeListOpening{.lyeni = call.lyeni,
                                     .fistipi = a.text(u"fistipi"_s),
                                     .DefDeger = a.text(u"DefDeger"_s),
                                     .cMarvekMarkaDef = a.text(u"cMarvekMarkaDef"_s)});
}

Tfozelkod *ozelkodAc(core::Session &session, const CodeListOpening &opening)
{
    auto *form = new Tfozelkod(session);
    openChildWindow(form);
    form->fistipi = opening.fistipi;
    form->DefDeger = opening.DefDeger;
    form->lyeni = opening.lyeni;
    form->cMarvekMarkaDef = opening.cMarvekMarkaDef;
    // Must follow the assignments: it builds the row filter and reads the catalogue from
    // `fistipi`, and it fills in DefDeger.
    form->MasterShow();
    return form;
}

} // namespace vexa::framework
