/*
 * Asks for an old and a new code and hands them to KodDegistir. The caller fills in target,
 * FcDefDeger and the two flags between construction and the first show, because that show runs
 * FormShow, which derives lengths, lookups and visible rows from them. scope() reduces the flags
 * to one value, which both lookUp and the rename use, so that the codes offered and the codes
 * renamed follow the same mode.
 */
#include "shell/admin/tfkodaktar.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/database.h"
#include "shell/admin/koddegistir.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

namespace vexa::shell {

using platform::SqlCondition;

namespace {

// This name and the next each serve as the table and as its code column, which is why they are
// passed twice below.
const QString CityTable = QStringLiteral("SEHIR");
const QString CountyTable = QStringLiteral("ILCE");
constexpr int LabelLeft = 20;
constexpr int EditLeft = 120;
constexpr int FirstRow = 70;
constexpr int RowStep = 30;

/// The longest code a column holds; 0 for a column the dictionary lacks.
int columnLength(platform::Database &db, const QString &table, const QString &column)
{
    const core::TableDictionary dictionary = core::TableDictionary::read(db, table);
    const core::TableDictionary::Column *c = dictionary.column(column);
    return c ? c->size : 0;
}

// A length of 0 means unknown and leaves the edit as it is; setMaxLength(0) would block all
// typing.
void limit(QLineEdit *edit, int length)
{
    if (length > 0)
        edit->setMaxLength(length);
}

} // namespace

Tfkodaktar::Tfkodaktar(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fkodaktar"));
    setWindowTitle(QStringLiteral("Kod Değiştir"));
    resize(420, 210);

    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolBar1->setGeometry(0, 0, 420, 50);
    btnDegistir =
        framework::addFormButton(ToolBar1, session, "btnDegistir", QStringLiteral("Değiştir"), 3, QSize(90, 52));
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", QStringLiteral("Çıkış"), 0, QSize(90, 52));
    connect(btnDegistir, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { btnDegistirClick(); }); });
    connect(btnCikis, &QAction::triggered, this, [this] { framework::runControlEvent([this] { btnCikisClick(); }); });

    // Creates a label and edit pair without a position; FormShow places them once the flags are
    // known. The label comes back through the reference, the edit as the result, and both belong
    // to the dialog.
    const auto row = [this, &session](const char *labelName, const QString &caption, const char *editName,
                                      QLabel *&label) {
        label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        auto *edit = new framework::TaComboEdit(session, this);
        edit->setObjectName(QLatin1String(editName));
        label->setBuddy(edit);
        return edit;
    };
    Edit1 = row("Label1", QStringLiteral("Eski Kod"), "Edit1", Label1);
    Edit2 = row("Label2", QStringLiteral("Yeni Kod"), "Edit2", Label2);
    edtIlce = row("lblIlce", QStringLiteral("İlçe"), "edtIlce", lblIlce);
    EdtFirma = row("lblFirma", QStringLiteral("Firma"), "EdtFirma", lblFirma);

    // The handlers read target at the click, not now: it is still empty during construction.
    Edit1->setOnButtonClick([this] { lookUp(Edit1, target.table, target.keyColumn, target.extraCondition()); });
    Edit2->setOnButtonClick([this] { lookUp(Edit2, target.table, target.keyColumn, target.extraCondition()); });
    edtIlce->setOnButtonClick([this] { lookUp(edtIlce, CountyTable, CountyTable, SqlCondition()); });
}

Tfkodaktar::~Tfkodaktar() = default;

void Tfkodaktar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog reappears; a second FormShow would overwrite the
    // codes already typed.
    if (m_shown)
        return;
    m_shown = true;
    if (target.table.trimmed().isEmpty()) {
        // Closing waits for the event loop, so the show in progress can finish first.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    framework::runControlEvent([this] { FormShow(); });
}

void Tfkodaktar::FormShow()
{
    platform::Database &db = m_session.DBConn;
    framework::paintInContentColour(m_session, *this);
    Edit1->setText(FcDefDeger);
    int length = columnLength(db, target.table, target.keyColumn);
    // A code list's card takes codes no longer than its catalogue row allows.
    if (!target.codeList.isEmpty()) {
        const int listLength = db.scalar(QStringLiteral("SELECT BOY FROM YOKOD WHERE FALAN = :FALAN"),
                                         {{QStringLiteral("FALAN"), target.codeList}})
                                   .toInt();
        // The shorter known length wins: column 10 and list 4 give 4, an unknown column and list 4
        // give 4, and a list length of 0 leaves the column's.
        if (listLength > 0 && (length <= 0 || listLength < length))
            length = listLength;
    }
    for (framework::TaComboEdit *edit : {Edit1, Edit2}) {
        // A starting lookup without the city; lookUp sets it anew before each opening.
        edit->setCodeLookup({target.table, target.extraCondition(), target.keyColumn, target.keyColumn});
        limit(edit, length);
    }

    const bool cityShown = FlSemt || FlIlce;
    lblFirma->setVisible(cityShown);
    EdtFirma->setVisible(cityShown);
    lblIlce->setVisible(FlSemt);
    edtIlce->setVisible(FlSemt);
    if (cityShown) {
        // The same row is captioned as the company by the constructor and becomes the city here.
        lblFirma->setText(QStringLiteral("Şehir"));
        EdtFirma->setCodeLookup({CityTable, SqlCondition(), CityTable, CityTable});
        limit(EdtFirma, columnLength(db, CityTable, CityTable));
        limit(edtIlce, columnLength(db, CountyTable, CountyTable));
    }
    // The city comes before the county.
    const QList<std::pair<QLabel *, framework::TaComboEdit *>> rows{
        {Label1, Edit1}, {Label2, Edit2}, {lblFirma, EdtFirma}, {lblIlce, edtIlce}};
    // The rows that may be hidden come last, so the visible ones leave no gap: tops are 70, 100,
    // 130 and 160.
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].first->setGeometry(LabelLeft, FirstRow + i * RowStep, 95, 21);
        rows[i].second->setGeometry(EditLeft, FirstRow + i * RowStep, 200, 21);
    }
    // Four rows give a height of 210, three 180 and two 150.
    resize(width(), FirstRow + (FlSemt ? 4 : cityShown ? 3 : 2) * RowStep + 20);
    setWindowTitle(target.caption);
    Edit1->setFocus();
}

RenameScope Tfkodaktar::scope() const
{
    // The district flag wins when both are set.
    return FlSemt ? RenameScope::District : FlIlce ? RenameScope::County : RenameScope::Everywhere;
}

void Tfkodaktar::lookUp(framework::TaComboEdit *edit, const QString &table, const QString &key,
                        const SqlCondition &filter)
{
    // With a city in play its condition replaces the caller's filter instead of joining it. It is
    // built at each click, because the city may have been changed since the last one.
    const SqlCondition condition =
        scope() == RenameScope::Everywhere ? filter : SqlCondition::equals(CityTable, EdtFirma->text().trimmed());
    edit->setCodeLookup({table, condition, key, key});
    edit->lookupButtonClick();
}

void Tfkodaktar::btnDegistirClick()
{
    // City and county go along in every mode, even while their edits are hidden; the scope says
    // which mode applies.
    KodDegistir(m_session, {target, scope(), Edit1->text(), Edit2->text(), EdtFirma->text(), edtIlce->text()},
                RenameConfirmation::Ask);
}

void Tfkodaktar::btnCikisClick()
{
    accept();
}

void Tfkodaktar::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject(); here it ends with the same result as btnCikis.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vexa::shell
