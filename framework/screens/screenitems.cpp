/*
 * Turns design rows into finished decisions about controls, without creating a window or asking
 * the database. ScreenItems::build walks the rows once; where XTYP names a control kind it fills a
 * ScreenItem, first with the common values, then with those of the kind, then by the read-only,
 * required and key rules. The row's entries in the key, required and default lists are made
 * afterwards, whether or not a control came out of it. linkUrl stands apart from the build.
 */
#include "framework/screens/screenitems.h"

#include "core/text/textroutines.h"
#include "framework/grid/displayformats.h"

namespace vexa::framework {

namespace {

// The design's yes value. XREADONLY, XNULL and XINDEX are compared with it exactly, so a
// lower-case or padded letter counts as no.
const QString Yes = QStringLiteral("E");

EditKind editKindOf(const QString &itmtip)
{
    if (itmtip == QLatin1String("D"))
        return EditKind::Date;
    if (itmtip == QLatin1String("F"))
        return EditKind::Number;
    if (itmtip == QLatin1String("Eee"))
        return EditKind::Mail;
    if (itmtip == QLatin1String("Www"))
        return EditKind::Web;
    if (itmtip == QLatin1String("P"))
        return EditKind::Password;
    return EditKind::Plain;
}

// The field name picks the setting: MIKTAR takes StkMikDec, the listed rate fields take CarDovDec
// and the rest amountDecimals. With the context's defaults, USDDOVKUR gets 4 decimals and an
// unlisted field 2.
int decimalsOf(const QString &field, const ScreenBuildContext &context)
{
    static const QStringList rates{QStringLiteral("DOVKUR"),        QStringLiteral("USDDOVKUR"),
                                   QStringLiteral("EURODOVKUR"),    QStringLiteral("STERLINDOVKUR"),
                                   QStringLiteral("YENDOVKUR"),     QStringLiteral("FATDOVKUR")};
    if (field == QLatin1String("MIKTAR"))
        return context.StkMikDec;
    if (rates.contains(field))
        return context.CarDovDec;
    return context.amountDecimals;
}

// Empty parts vanish without leaving a gap: "A;;B" gives two entries, A and B.
QStringList nonEmptyParts(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// A data label shows a field yet is not counted here, so the read-only, required and key rules in
// build pass it by.
bool isDataKind(ControlKind kind)
{
    return kind != ControlKind::Label && kind != ControlKind::DataLabel && kind != ControlKind::Button;
}

} // namespace

bool ScreenItems::userListed(const QString &users, const QString &user)
{
    // A blank list admits everybody, but a list holding just ";" is not blank and has no entries,
    // so it admits nobody.
    if (users.trimmed().isEmpty())
        return true;
    const QString wanted = core::TurkceBuyukHarf(user);
    for (const QString &entry : nonEmptyParts(users))
        if (core::TurkceBuyukHarf(entry) == wanted)
            return true;
    return false;
}

QUrl ScreenItems::linkUrl(EditKind kind, const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty() || (kind != EditKind::Mail && kind != EditKind::Web))
        return QUrl();
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A value that already names a scheme is kept as it stands, so a web value starting with ftp:
    // reaches the check below and comes back as an invalid QUrl.
    if (scheme.isEmpty() || (kind == EditKind::Mail && !text.contains(QLatin1Char(':'))))
        url = QUrl((kind == EditKind::Mail ? QStringLiteral("mailto:") : QStringLiteral("http://")) + text,
                   QUrl::StrictMode);
    const QString finalScheme = url.scheme().toLower();
    const bool allowed = finalScheme == QLatin1String("mailto") || finalScheme == QLatin1String("http")
                         || finalScheme == QLatin1String("https");
    return allowed && url.isValid() ? url : QUrl();
}

ScreenItems ScreenItems::build(const QList<ScreenDesignRow> &rows, const ScreenBuildContext &context)
{
    ScreenItems result;
    // Without a data source both rights below are true, whatever the user lists say.
    const bool withSource = context.dataSource == DataSourceGiven::Yes;
    for (const ScreenDesignRow &row : rows) {
        const std::optional<ControlKind> kind = controlKindFromName(row.XTYP);
        const bool visible = !withSource || userListed(row.VISUSERS, context.user);
        const bool changeable = !withSource || userListed(row.UPDUSERS, context.user);

        if (kind) {
            ScreenItem item;
            item.kind = *kind;
            const bool data = isDataKind(item.kind);
            item.name = context.parentName + QStringLiteral("_N_") + row.XITM;
            // Labels and buttons have no field, so their names end at XITM. An edit with parent P,
            // XITM 0010 and XITMGET MIKTAR is named P_N_0010_MIKTAR.
            if (item.kind != ControlKind::Label && item.kind != ControlKind::Button) {
                item.field = row.XITMGET;
                item.name += QLatin1Char('_') + row.XITMGET;
            }
            item.geometry = QRect(row.XLEFT, row.XTOP, row.XWIDTH, 0);
            item.visible = visible;
            item.helpKeyword = row.VISUSERS + QLatin1Char('~') + row.UPDUSERS + QLatin1Char('~') + row.XDEFVALUE;
            if (item.kind != ControlKind::Label && item.kind != ControlKind::DataLabel)
                item.tabOrder = row.XTAB;

            switch (item.kind) {
            case ControlKind::Label:
                item.geometry.moveTop(row.XTOP + 6);
                item.caption = row.XITMSAY;
                item.enabled = changeable;
                break;
            case ControlKind::DataLabel:
                item.geometry.moveTop(row.XTOP + 4);
                item.geometry.setHeight(row.XHEIGHT == 0 ? 16 : row.XHEIGHT);
                item.enabled = changeable;
                break;
            case ControlKind::Button:
                item.caption = row.XITMSAY;
                item.enabled = changeable;
                break;
            case ControlKind::TrackBar:
                item.geometry.setHeight(44);
                break;
            case ControlKind::Image:
            case ControlKind::Memo:
                item.geometry.setHeight(row.XHEIGHT);
                break;
            case ControlKind::Edit:
                item.editKind = editKindOf(row.XITMTIP);
                if (item.editKind == EditKind::Number) {
                    item.decimals = decimalsOf(row.XITMGET, context);
                    item.displayFormat = numberFormat(item.decimals);
                }
                break;
            case ControlKind::LookupEdit:
                item.lookupTable = row.XLTABLE;
                item.lookupFilter = row.XLFILTER;
                item.lookupOrder = row.XLORDER;
                item.lookupKey = row.XLKEY;
                item.colourLookup = row.XLTABLE.trimmed().toUpper() == QLatin1String("XCOLOR");
                break;
            case ControlKind::ComboEdit:
                item.comboTexts = nonEmptyParts(row.ITEMLIST);
                item.comboValues = nonEmptyParts(row.ITEMVALUE);
                break;
            case ControlKind::CheckBox:
            case ControlKind::Time:
                break;
            }

            if (data) {
                if (row.XREADONLY == Yes || !changeable) {
                    item.marks |= MarkReadOnly;
                    // With a data source a time edit or a track bar is disabled in place of being
                    // set read-only; without one it stays enabled and carries the mark alone.
                    if (item.kind == ControlKind::Time || item.kind == ControlKind::TrackBar)
                        item.enabled = item.enabled && !withSource;
                    else
                        item.readOnly = true;
                }
                // A picture takes neither the required nor the key mark, though the lists filled
                // below still receive its row.
                if (row.XNULL == Yes && item.kind != ControlKind::Image) {
                    item.required = true;
                    item.marks |= MarkRequired;
                }
                if (row.XINDEX == Yes && item.kind != ControlKind::Image) {
                    item.marks |= MarkKey;
                    if (withSource)
                        item.enabled = false;
                }
            }
            result.items << item;
        } else if (row.XITM == QLatin1String("0000") && context.formRow == FormRow::Apply) {
            ScreenFormGeometry form;
            // One zero among the four numbers leaves the rectangle null, while the caption is
            // still taken.
            if (row.XLEFT != 0 && row.XTOP != 0 && row.XWIDTH != 0 && row.XHEIGHT != 0)
                form.geometry = QRect(row.XLEFT, row.XTOP, row.XWIDTH, row.XHEIGHT);
            form.caption = row.XOBJNAME.trimmed().isEmpty() ? QString() : row.XOBJNAME;
            result.form = form;
        }

        // Spelled by the same rule as item.name, so a key entry equals the name of its control;
        // the two have to change together. A row without a recognised kind gets the field suffix
        // too.
        if (row.XINDEX == Yes)
            result.keyItems << context.parentName + QStringLiteral("_N_") + row.XITM
                                   + (kind && (*kind == ControlKind::Label || *kind == ControlKind::Button)
                                          ? QString()
                                          : QLatin1Char('_') + row.XITMGET);
        if (row.XNULL == Yes)
            result.requiredFields << row.XITMGET;
        if (!row.XDEFVALUE.trimmed().isEmpty())
            result.defaultValues << FieldDefault{row.XITMGET, row.XDEFVALUE};
    }
    return result;
}

} // namespace vexa::framework
