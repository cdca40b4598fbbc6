/*
 * Checks that clearing a folder removes the files directly in it, while its sub-folders and
 * everything outside it stay. Each test builds its own temporary tree, so the deletions cannot
 * reach other files.
 */
#include "core/files/folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa::core;

namespace {

// A failed assertion here ends only this helper; the calling test is marked as failed but runs on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write("x");
}

TEST(KlasorTemizle, DeletesTheFilesAndKeepsTheSubFolders)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    const QString folder = dir.filePath(QStringLiteral("Ekler"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Ekler/alt")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("hedef")));
    touch(folder + QStringLiteral("/rapor.pdf"));
    // A hidden file and one without an extension must go too, which a plain *.* pattern could
    // miss.
    touch(folder + QStringLiteral("/.gizli"));
    touch(folder + QStringLiteral("/uzantısız"));
    touch(folder + QStringLiteral("/alt/kalır.txt"));
    const QString outside = dir.filePath(QStringLiteral("dışarıda.txt"));
    touch(outside);
    // A link to a file goes (the file it names stays); a link to a folder
    // counts as a folder.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/bağ.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("hedef")), folder + QStringLiteral("/klasörbağı")));
    // The target does not exist, so this link leads to no folder and has to be deleted as a file.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("yok")), folder + QStringLiteral("/kırık")));

    KlasorTemizle(folder);

    // Hidden and System are needed for the check itself: without them QDir would leave out hidden
    // entries and broken links, and leftovers would go unnoticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("alt"), QStringLiteral("klasörbağı")}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/alt/kalır.txt")));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST(KlasorTemizle, LeavesABlankOrMissingFolderAlone)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    touch(root.filePath(QStringLiteral("kalır.txt")));
    // An empty path can mean the current directory in Qt. The test therefore moves into the
    // temporary folder, where a wrongly cleared directory would lose kalır.txt.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    KlasorTemizle(QString());
    KlasorTemizle(QStringLiteral("  "));
    KlasorTemizle(root.filePath(QStringLiteral("yok")));
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("kalır.txt"))));
}

} // namespace
