/*
 * Checks how files are found, copied and removed by name in a temporary program folder, and how a
 * secret is sealed and opened again. The folder tests first create a TempProgramFolder and write
 * their files there, then pass bare names, often in another letter case, to the os functions. The
 * secrets test seals one text, opens it again, and then tries a damaged copy of the same sealed
 * value.
 */
#include "platform/os/programfolder.h"
#include "platform/os/secrets.h"
#include "support/program_folder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, NamesAreFoundInAnyLetterCase)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("8.mdb"), "data");
    EXPECT_TRUE(os::fileExists(QStringLiteral("8.MDB")));
    EXPECT_EQ(QFileInfo(os::pathOf(QStringLiteral("8.MDB"))).fileName(), QStringLiteral("8.mdb"));
    // A missing file keeps the name it was asked by, ready to be created.
    EXPECT_FALSE(os::fileExists(QStringLiteral("9.mdb")));
    EXPECT_EQ(QFileInfo(os::pathOf(QStringLiteral("9.MDB"))).fileName(), QStringLiteral("9.MDB"));
}

TEST(ProgramFolder, CopyReplacesTheTargetAndReportsFailures)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("A.MDB"), "new contents");
    folder.write(QStringLiteral("emp1.mdb"), "old");
    QString error;
    ASSERT_TRUE(os::copyReplacing(QStringLiteral("a.mdb"), QStringLiteral("EMP1.MDB"), &error)) << error.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("emp1.mdb")), QByteArray("new contents"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("EMP1.MDB"))));  // the existing file was replaced

    EXPECT_FALSE(os::copyReplacing(QStringLiteral("missing.mdb"), QStringLiteral("emp1.mdb"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed copy must leave the target's earlier contents in place, neither emptied nor
    // removed.
    EXPECT_EQ(folder.read(QStringLiteral("emp1.mdb")), QByteArray("new contents"));

    EXPECT_TRUE(os::removeFile(QStringLiteral("EMP1.mdb")));
    EXPECT_FALSE(os::fileExists(QStringLiteral("emp1.mdb")));
    EXPECT_TRUE(os::removeFile(QStringLiteral("emp1.mdb")));  // already gone is fine
}

TEST(Secrets, SealedTextOpensOnlyWithTheUsersKey)
{
    const auto sealed = os::protectSecret(QStringLiteral("contraseña=1\"x"));
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(sealed->contains(QStringLiteral("contraseña")));
    EXPECT_FALSE(sealed->contains(u'\n'));
    EXPECT_EQ(os::unprotectSecret(*sealed), QStringLiteral("contraseña=1\"x"));
    EXPECT_NE(os::protectSecret(QStringLiteral("a")), os::protectSecret(QStringLiteral("a")));  // fresh nonce each time

    const QFileInfo key(os::secretKeyFile());
    EXPECT_TRUE(key.exists());
    // The mask keeps two read bits, so an empty result means neither the group nor others can read
    // the key, whatever the owner's bits are.
    EXPECT_EQ(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Clear text and tampered values do not open.
    EXPECT_FALSE(os::unprotectSecret(QStringLiteral("secreto")));
    QString tampered = *sealed;
    const qsizetype inside = tampered.size() / 2;  // well inside the sealed bytes, away from base64 padding
    // An A becomes Q and anything else becomes A, so the character really changes while the value
    // keeps its length and stays within the base64 alphabet.
    tampered[inside] = tampered.at(inside) == u'A' ? u'Q' : u'A';
    EXPECT_FALSE(os::unprotectSecret(tampered));
}

}  // namespace
