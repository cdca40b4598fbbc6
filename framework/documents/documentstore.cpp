/*
 * Stores documents for records and finds, opens, copies or unregisters them. Adding resolves a
 * folder as root, kind folder and further levels, copies the file there if asked, then writes a
 * BELGE row holding the name and the levels below the kind folder. Reading rebuilds the path from
 * that row and the current parameters, so both directions must compose the folder alike. A row
 * with a BLOBREFNO above 0 has its content in BELGEBLOB instead and needs no folder.
 */
#include "framework/documents/documentstore.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentroot.h"
#include "framework/documents/storefiles.h"
#include "framework/documents/storepaths.h"

#include "core/counters/keys.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vexa::framework {

using platform::SqlCondition;

namespace {

const QString UnequalLists = QStringLiteral("Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil");
const QString SaveFirst = QStringLiteral("Önce kaydetmelisiniz");
const QString NoSource = QStringLiteral("Dosya bulunamadı ve kayıt işlenemedi.");
const QString CopyFailed = QStringLiteral("Dosya kopyalanamadı.");
const QString OtherName = QStringLiteral("Dosya farklı isimle kopyalansınmı?\r\n\r\n(Hayır ise üzerine yazılır)");
const QString OutsideStore = QStringLiteral("Seçilen klasör belgelerin saklanacağı alanın dışında");
const QString BadName = QStringLiteral("Dosya adı geçersiz");

QString parameter(core::Session &session, const QString &key)
{
    return core::parameterText(session, key, core::StoredText::Trimmed);
}

/// A personal level's parameter: "E" puts the documents under it.
bool personalLevel(core::Session &session, const QString &key)
{
    // A kind without personal levels has empty parameter names, which count as off.
    return !key.isEmpty() && core::FlagParameter{key, core::StoredText::Trimmed}.read(session);
}

QVariant rowValue(const platform::Dataset &rows, const char *column)
{
    // A column the dataset lacks gives an invalid QVariant, which reads as blank text or 0 in the
    // callers.
    const platform::Field *field = rows.findField(QLatin1String(column));
    return field ? field->value() : QVariant();
}

bool hasRow(const platform::Dataset &rows)
{
    return rows.isActive() && !rows.isEmpty();
}

QByteArray blobContent(core::Session &session, const QVariant &blobRefNo)
{
    return session.DBConn
        .scalar(QStringLiteral("SELECT FILECONTENT FROM BELGEBLOB WHERE BLOBREFNO = :BLOBREFNO"),
                {{QStringLiteral("BLOBREFNO"), blobRefNo}})
        .toByteArray();
}

/// The personal levels of a document stored without the folder question.
QStringList personalFolder(core::Session &session, const QString &firstKey)
{
    const PersonalLevels personal = session.registry().part<DocumentKinds>().personalLevels(firstKey);
    QStringList levels;
    if (personalLevel(session, personal.userParameter))
        levels = folderLevels(session.KullaniciKodu);
    // The group's levels go in front: user U1 in group G1 gives G1 then U1. With the group
    // parameter alone, the result is just G1.
    if (personalLevel(session, personal.groupParameter))
        levels = folderLevels(core::DegerAl(session, QStringLiteral("KULLAN"), QStringLiteral("GRUPKOD"),
                                            SqlCondition::equals(QStringLiteral("KNO"), session.KullaniciKodu)))
            + levels;
    return levels;
}

void insertRow(core::Session &session, const DocumentAddition &a, const QStringList &keys, const QStringList &fields,
               const QString &name, const QStringList &levels)
{
    const core::TableDictionary belge = core::TableDictionary::read(session.DBConn, QStringLiteral("BELGE"));
    // Opened before DOCNO is drawn and committed after the insert, so the two belong to one
    // transaction.
    platform::Transaction tx(session.DBConn);
    QStringList columns{QStringLiteral("DOCNO"),   QStringLiteral("DOCNAME"), QStringLiteral("DOCTITLE"),
                        QStringLiteral("DOCPATH"), QStringLiteral("DOCPRG"),  QStringLiteral("DOCSPECFOLD")};
    platform::SqlParams values{
        {QStringLiteral("DOCNO"),
         core::NoAl(session, QStringLiteral("DOCNO"), QStringLiteral("BELGE"), QStringLiteral("DOCNO"))},
        {QStringLiteral("DOCNAME"), name},
        {QStringLiteral("DOCTITLE"), a.title},
        {QStringLiteral("DOCPATH"), QString()},
        {QStringLiteral("DOCPRG"), QString()},
        {QStringLiteral("DOCSPECFOLD"), storedFolderText(levels)}};
    for (int i = 0; i < keys.size(); ++i) {
        // A document of an account's service point is the account's.
        if (keys.at(i).compare(QLatin1String("YETSER"), Qt::CaseInsensitive) == 0)
            continue;
        // Columns and values must grow in step, since the INSERT pairs them by position. A skipped
        // column leaves a gap in the names: KODU, YETSER, SIPNO bind KEY1 and KEY3.
        columns << belge.sqlColumn(keys.at(i));
        // The owner's field wins over the given values; without an owner, the value at the same
        // position among the nonblank names is used.
        values.append({QStringLiteral("KEY%1").arg(i + 1),
                       a.owner ? a.owner->fieldByName(fields.at(i)).value() : a.values.value(i)});
    }
    QStringList placeholders;
    for (const platform::SqlParam &value : std::as_const(values))
        placeholders << QLatin1Char(':') + value.name;
    session.DBConn.exec(QStringLiteral("INSERT INTO BELGE (%1) VALUES (%2)")
                            .arg(columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
                        values);
    tx.commit();
}

/// Copies `source` into `folder` as `name`, asking first when the name is
/// taken; the name it was stored under, or nullopt when the copy failed.
std::optional<QString> copySource(const QString &source, const QString &folder, const QString &name)
{
    const QString target = QDir(folder).filePath(name);
    // The file already lies where it should be stored, so there is nothing to ask or copy.
    if (sameFile(source, target))
        return name;
    NameClash clash = NameClash::NextFree;
    int firstNumber = 0;
    // Yes keeps NextFree but starts numbering at 1, as the plain name is taken; No switches to
    // Replace. A free name goes on with NextFree and 0.
    if (QFileInfo::exists(target)) {
        if (core::MesajGoster(OtherName, QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
            == core::mesajSonucu::Evet)
            firstNumber = 1;
        else
            clash = NameClash::Replace;
    }
    // Made after the question, and a folder that already exists counts as success.
    if (!QDir().mkpath(folder))
        return std::nullopt;
    return copyIntoFolder(source, folder, name, clash, firstNumber);
}

} // namespace

QStringList nonBlank(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names)
        if (!name.trimmed().isEmpty())
            kept << name.trimmed();
    return kept;
}

StoredDocument Dokuman_Ekle(core::Session &session, const DocumentAddition &a)
{
    const auto warn = [&a](const QString &text) {
        if (a.messages == StoreMessages::Show)
            core::UyariGoster(text);
    };
    const QStringList keys = nonBlank(a.documentKeys);
    const QStringList fields = nonBlank(a.ownerFields);
    // Compared after blanks are dropped, so {"KODU", ""} and {"KODU"} pass. Later code pairs the
    // lists by index and relies on equal lengths.
    if (keys.size() != fields.size()) {
        warn(UnequalLists);
        return {};
    }
    QString root;
    try {
        root = storageRoot(session);
    } catch (const platform::UserError &e) {
        // A missing root becomes a warning and an empty result here, so callers need not catch
        // this error.
        warn(e.text());
        return {};
    }
    const QString firstKey = keys.value(0);
    const QString kindParameter
        = firstKey.isEmpty() ? QString() : session.registry().part<DocumentKinds>().folderParameter(firstKey);
    // The first key column decides the kind folder; with no key or no parameter for it, the base
    // is the root itself.
    const QString base = resolveFolder(
        root, kindParameter.isEmpty() ? QStringList() : folderLevels(parameter(session, kindParameter)));
    // Must exist before the folder question, which starts in it.
    QDir().mkpath(base);

    // A record still being inserted is refused, since the row would refer to a record not yet
    // saved.
    if (a.owner && a.owner->state() == platform::Dataset::State::Insert) {
        warn(SaveFirst);
        return {};
    }
    // Checked for copies alone; otherwise the file may not exist yet.
    if (a.source == SourceFile::Copied && !QFileInfo(a.fileName).isFile()) {
        warn(NoSource);
        return {};
    }

    StoredDocument result;
    QStringList levels = folderLevels(a.subFolder);
    // A given subfolder answers the question in advance. With another folder choice, empty levels
    // mean the base itself, or the personal folder.
    if (levels.isEmpty() && a.folder == FolderChoice::Ask) {
        const QString picked = SelectDirOrFile(QStringLiteral("Yükleme Yapılacak Klasör"), base, DirListItems::Folders);
        if (picked.trimmed().isEmpty())
            return {};
        // The row keeps just the levels below the base, so a folder elsewhere could not be found
        // again from it.
        const std::optional<QStringList> below = levelsBelow(base, picked);
        if (!below) {
            warn(OutsideStore);
            return {};
        }
        levels = *below;
    }
    // Taken before the personal levels are added, so that a caller can pass it back without
    // doubling them. With personal level U1 and subfolder A, the result says A while the row gets
    // U1 and A.
    result.subFolder = storedFolderText(levels);
    if (a.folder == FolderChoice::Personal)
        levels = personalFolder(session, firstKey) + levels;

    const QString name = documentBaseName(a.targetName.trimmed().isEmpty() ? a.fileName : a.targetName);
    if (name.isEmpty()) {
        warn(BadName);
        return {};
    }
    const QString folder = resolveFolder(base, levels);
    QString storedName = name;
    // The copy comes before the row, so a failed copy leaves no row behind. It may also change the
    // name, and the row and the returned path must carry the name actually used.
    if (a.source == SourceFile::Copied) {
        const std::optional<QString> copied = copySource(a.fileName, folder, name);
        if (!copied) {
            core::UyariGoster(CopyFailed);
            return {};
        }
        storedName = *copied;
    }
    if (a.row == DocumentRow::Inserted)
        insertRow(session, a, keys, fields, storedName, levels);
    result.storedPath = QDir(folder).filePath(storedName);
    return result;
}

QString Dokuman_Klasor(core::Session &session, const platform::Dataset &rows)
{
    if (!hasRow(rows))
        return QString();
    // A row with a DOCPATH of its own bypasses the root, the kind folder and DOCSPECFOLD.
    const QString own = rowValue(rows, "DOCPATH").toString().trimmed();
    if (!own.isEmpty())
        return own;
    const QString root = documentRoot(session);
    if (root.isEmpty()) {
        core::UyariGoster(QString::fromUtf8(NoDocumentRoot));
        return QString();
    }
    // The kind folder is not in the row: it is read from the parameter on each call, so changing
    // the parameter redirects existing rows as well.
    const QString kindParameter = session.registry().part<DocumentKinds>().folderParameterOf(rows);
    const QStringList kind = kindParameter.isEmpty() ? QStringList() : folderLevels(parameter(session, kindParameter));
    return resolveFolder(root, kind + folderLevels(rowValue(rows, "DOCSPECFOLD").toString()));
}

void Dokuman_Ac(core::Session &session, const platform::Dataset &rows)
{
    if (!hasRow(rows))
        return;
    const QString name = documentBaseName(rowValue(rows, "DOCNAME").toString());
    const QVariant blobRefNo = rowValue(rows, "BLOBREFNO");
    // A null or absent BLOBREFNO converts to 0, which sends the row to the file in the store.
    if (blobRefNo.toDouble() <= 0) {
        const QString folder = Dokuman_Klasor(session, rows);
        // Dokuman_Klasor has already warned when there is no root, so an empty folder needs no
        // second message.
        if (!folder.isEmpty())
            DosyaAc(folder, resolveFile(folder, name));
        return;
    }
    const QString work = session.GenelYol.trimmed().isEmpty() ? QDir::tempPath() : session.GenelYol.trimmed();
    QDir().mkpath(work);
    // A folder of its own: the copy replaces nothing, not even an earlier copy still open.
    QTemporaryDir copyFolder(QDir(work).filePath(QStringLiteral("belge-XXXXXX")));
    // The opened program may still be reading the copy after this function returns, so the folder
    // has to outlive the object.
    copyFolder.setAutoRemove(false);
    const std::optional<QString> written = copyFolder.isValid()
        ? writeIntoFolder(blobContent(session, blobRefNo), copyFolder.path(),
                          name.isEmpty() ? QStringLiteral("belge") : name)
        : std::nullopt;
    if (!written) {
        warnCannotOpen(QDir(work).filePath(name), QStringLiteral("Belgenin kopyası bu klasöre yazılamadı."));
        return;
    }
    DosyaAc(copyFolder.path(), *written);
}

bool copyDocumentTo(core::Session &session, const platform::Dataset &rows, const QString &target)
{
    if (!hasRow(rows))
        return false;
    const QVariant blobRefNo = rowValue(rows, "BLOBREFNO");
    // Content from the database goes straight to the target, without resolving a store folder.
    if (blobRefNo.toDouble() > 0)
        return replaceFileContent(blobContent(session, blobRefNo), target);
    const QString folder = Dokuman_Klasor(session, rows);
    if (folder.isEmpty())
        return false;
    const QString source
        = QDir(folder).filePath(resolveFile(folder, documentBaseName(rowValue(rows, "DOCNAME").toString())));
    // A target that is the stored file itself counts as done; it is not replaced by itself.
    return QFileInfo(source).isFile() && (sameFile(source, target) || replaceFile(source, target));
}

int removeDocumentRow(core::Session &session, const QVariant &docNo)
{
    // Deletes the row alone; the file in the store and any BELGEBLOB content stay.
    return session.DBConn.execCount(QStringLiteral("DELETE FROM BELGE WHERE DOCNO = :DOCNO"),
                                    {{QStringLiteral("DOCNO"), docNo}});
}

int storeDroppedFiles(core::Session &session, const QStringList &files, const QStringList &documentKeys,
                      const QStringList &ownerFields, const platform::Dataset *owner)
{
    DocumentAddition addition;
    addition.documentKeys = documentKeys;
    addition.ownerFields = ownerFields;
    addition.owner = owner;
    int stored = 0;
    for (const QString &file : files) {
        addition.fileName = file;
        const StoredDocument document = Dokuman_Ekle(session, addition);
        // The first file that fails or is cancelled ends the run, and earlier ones stay stored: if
        // the second of three fails, the result is 1 and the third is not tried.
        if (!document.stored())
            break;
        // The folder the first file asked for takes the rest, even the kind folder itself.
        addition.subFolder = document.subFolder;
        // Needed besides the subfolder, because an empty subfolder with Ask would bring the
        // question back for each file.
        addition.folder = FolderChoice::AsGiven;
        ++stored;
    }
    return stored;
}

} // namespace vexa::framework
