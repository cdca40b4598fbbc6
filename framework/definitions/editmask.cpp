/*
 * Turns the settings' mask notation into a Qt input mask, puts it on the matching line edits of a
 * form, and empties fields that hold nothing but mask literals. setEditMask leaves the translation
 * to inputMaskOf and works on widgets. clearMaskLiterals works on the dataset instead and has to
 * run before the row is posted, because a masked edit hands its literals over as part of the
 * value.
 */
#include "framework/definitions/editmask.h"

#include "framework/widgets/dbedit.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QLineEdit>

#include <algorithm>

namespace vexa::framework {

QString inputMaskOf(const QString &editMask)
{
    const QString mask = editMask.section(QLatin1Char(';'), 0, 0);
    if (mask.isEmpty())
        return {};
    // The second part is not read. "(000) 000;1; " becomes "(999) 999; ", with a space as the
    // blank; without a third part the blank is "_".
    const QString blank = editMask.section(QLatin1Char(';'), 2, 2).left(1);
    // Characters the input mask reads as rules; shown as they are, escaped.
    static const QString rules = QStringLiteral("AaNnXx90Dd#HhBb<>!{}[];");
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case u'!':
            break;
        case u'\\':
            if (i + 1 < mask.size())
                out += QLatin1Char('\\') + mask.at(++i);
            break;
        case u'<':
            // The pair is tested before a lone <, and the extra step skips its >, which would
            // otherwise switch on upper case right after case changing was turned off.
            if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case u'>':
            out += QLatin1Char('>');
            break;
        // The two notations use these digits the other way round: Qt requires a digit at 9 and
        // lets one be left out at 0.
        case u'0':
            out += QLatin1Char('9');
            break;
        case u'9':
            out += QLatin1Char('0');
            break;
        case u'#':
            out += QLatin1Char('#');
            break;
        case u'L':
            out += QLatin1Char('A');
            break;
        case u'l':
            out += QLatin1Char('a');
            break;
        case u'A':
            out += QLatin1Char('N');
            break;
        case u'a':
            out += QLatin1Char('n');
            break;
        case u'C':
            out += QLatin1Char('X');
            break;
        case u'c':
            out += QLatin1Char('x');
            break;
        case u'_':
            out += QLatin1Char(' ');
            break;
        default:
            // In "000 x00" the x is plain text, but Qt would read it as an input position, so the
            // result is "999 \x99".
            if (rules.contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out + QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral("_") : blank);
}

void setEditMask(QWidget &form, const platform::Dataset &dataset, const QStringList &fields, const QString &editMask)
{
    const QString mask = inputMaskOf(editMask);
    // The edit class has no meta-object of its own: every line edit is a candidate.
    for (QLineEdit *line : form.findChildren<QLineEdit *>()) {
        auto *edit = dynamic_cast<DbEdit *>(line);
        // Comparing the dataset's address keeps edits bound to another dataset unmasked, even when
        // their field has the same name.
        if (edit && edit->link().dataset() == &dataset && fields.contains(edit->link().fieldName(), Qt::CaseInsensitive))
            edit->setInputMask(mask);
    }
}

void clearMaskLiterals(platform::Dataset &dataset, const QStringList &fields)
{
    for (const QString &name : fields) {
        platform::Field &field = dataset.fieldByName(name);
        const QString value = field.asString();
        // "()   " is cleared while "(2)  " stays, since one digit is enough to keep the value. An
        // empty value is left untouched.
        if (!value.isEmpty() && std::none_of(value.cbegin(), value.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            field.clear();
    }
}

} // namespace vexa::framework
