/*
 * Checks that os::zipWithPassword, os::zipEntries and os::unzipEntry bring data back unchanged,
 * encrypt it with AES-256 and refuse wrong passwords and damaged archives. A test plants files in
 * its own TempProgramFolder, calls the functions, then compares bytes and looks for files that
 * shouldn't be there. Archives with the traditional encryption are built directly with libarchive,
 * because zipWithPassword is expected to write AES. Where a test has several cases, they stand in
 * a table and run in one loop, with SCOPED_TRACE naming the one that fails.
 */
#include "platform/os/archives.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace {

// Stands in for a firm's data base: every byte value, both kinds of line end,
// a compressible stretch and a random one.
QByteArray sampleData()
{
    // The parts have known places: 256 single bytes, then 500 lines of 36 bytes up to offset
    // 18256, then random bytes up to 58256. WritesAes256ThatHidesTheData relies on this when it
    // takes a piece at 20000.
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    data += QByteArray("T_ARTICULOS;COD_ART;Tornillo 8x40\r\n\n").repeated(500);
    QRandomGenerator random(8);
    for (int i = 0; i < 40000; ++i)
        data.append(char(random.bounded(256)));
    return data;
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Writes a zip with the traditional zip encryption, the way copies made by
// the older archiver were protected. `passphrase` goes in as raw bytes.
void writeTraditionalZip(const QString &path, const QString &storedName, const QByteArray &data,
                         const QByteArray &passphrase)
{
    archive *a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(a), ARCHIVE_OK);
    // The option belongs to the zip format, so the format has to be chosen first. Encryption and
    // passphrase must both be set before the entry's header is written.
    ASSERT_EQ(archive_write_set_format_option(a, "zip", "encryption", "zipcrypt"), ARCHIVE_OK)
        << archive_error_string(a);
    ASSERT_EQ(archive_write_set_passphrase(a, passphrase.constData()), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, storedName.toUtf8().constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, data.size());
    ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK);
    ASSERT_EQ(archive_write_data(a, data.constData(), size_t(data.size())), data.size());
    archive_entry_free(entry);
    // Closing writes the central directory at the end of the file, so a failure here would mean an
    // incomplete archive.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// Zip headers store the low byte first: the bytes 01 99 give 0x01 | 0x99 << 8 = 0x9901. The casts
// to quint8 stop a char such as 0x99 from turning negative. The caller must make sure that at + 1
// is inside the array.
quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

TEST(ZipArchive, RoundTripRestoresTheSameBytes)
{
    TempProgramFolder folder;
    const QByteArray data = sampleData();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("datos")));
    folder.write(QStringLiteral("datos/8.mdb"), data);
    folder.write(QStringLiteral("8.zip"), "an older copy that gets replaced");
    folder.write(QStringLiteral("restored.mdb"), "old contents");
    const QString password = QStringLiteral("Clave ñ 2024");

    QString error;
    ASSERT_TRUE(os::zipWithPassword(folder.file(QStringLiteral("8.zip")), folder.file(QStringLiteral("datos/8.mdb")),
                                    password, &error))
        << error.toStdString();
    // The entry carries the bare file name, whatever folder the file was in.
    const auto entries = os::zipEntries(folder.file(QStringLiteral("8.zip")), password, &error);
    ASSERT_TRUE(entries) << error.toStdString();
    EXPECT_EQ(*entries, QStringList{QStringLiteral("8.mdb")});

    // Asked for in another letter case, into a file that already exists.
    ASSERT_TRUE(os::unzipEntry(folder.file(QStringLiteral("8.zip")), QStringLiteral("8.MDB"),
                               folder.file(QStringLiteral("restored.mdb")), password, &error))
        << error.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("restored.mdb")), data);
    // Nothing left behind from writing beside the targets.
    EXPECT_EQ(filesIn(folder.path()), (QStringList{QStringLiteral("8.zip"), QStringLiteral("restored.mdb")}));
}

TEST(ZipArchive, WritesAes256ThatHidesTheData)
{
    TempProgramFolder folder;
    const QByteArray data = sampleData();
    folder.write(QStringLiteral("8.mdb"), data);
    ASSERT_TRUE(os::zipWithPassword(folder.file(QStringLiteral("8.zip")), folder.file(QStringLiteral("8.mdb")),
                                    QStringLiteral("secreto")));
    const QByteArray zip = folder.read(QStringLiteral("8.zip"));

    EXPECT_FALSE(zip.contains(QByteArray("Tornillo 8x40")));
    EXPECT_FALSE(zip.contains(data.mid(20000, 32)));  // a piece of the random stretch, stored as is
    EXPECT_FALSE(zip.contains(QByteArray("secreto")));

    // Local file header: encrypted flag, method 99 and the AES extra field
    // (id 0x9901, vendor "AE", strength 3 = 256 bits).
    ASSERT_GE(zip.size(), 30);
    ASSERT_TRUE(zip.startsWith(QByteArray("PK\x03\x04", 4)));
    EXPECT_TRUE(le16(zip, 6) & 1);
    EXPECT_EQ(le16(zip, 8), 99);
    // The name starts after the 30 fixed bytes and the extra data right behind it. For 8.mdb, 5
    // bytes long, that is offset 35.
    const qsizetype nameLength = le16(zip, 26);
    const qsizetype extraLength = le16(zip, 28);
    EXPECT_EQ(zip.mid(30, nameLength), QByteArray("8.mdb"));
    bool aes256 = false;
    // An extra field is an id and a size of two bytes each, then that many bytes of content, so
    // the step is 4 + size. Fields with another id are passed over.
    for (qsizetype at = 30 + nameLength, end = at + extraLength; at + 4 <= end;) {
        const quint16 id = le16(zip, at);
        const quint16 size = le16(zip, at + 2);
        // The content begins at at + 4 with a two-byte version, so the vendor is at at + 6 and the
        // strength at at + 8. The two-byte real compression method completes the seven bytes
        // required.
        if (id == 0x9901 && size >= 7)
            aes256 = zip.mid(at + 6, 2) == "AE" && quint8(zip.at(at + 8)) == 3;
        at += 4 + size;
    }
    EXPECT_TRUE(aes256);
}

TEST(ZipArchive, WrongPasswordOrMissingEntryWritesNothing)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("8.mdb"), sampleData());
    const QString zip = folder.file(QStringLiteral("8.zip"));
    ASSERT_TRUE(os::zipWithPassword(zip, folder.file(QStringLiteral("8.mdb")), QStringLiteral("secreto")));
    folder.write(QStringLiteral("restored.mdb"), "old contents");

    struct Case {
        const char *what;
        QString entry;
        QString password;
        const char *message;
    };
    // Secreto differs from the right password only in the case of one letter, so passwords must
    // match exactly, although entry names need not. The missing entry comes with the right
    // password, so its message can't be about the password.
    const Case cases[] = {
        {"wrong password", QStringLiteral("8.mdb"), QStringLiteral("Secreto"), "contraseña"},
        {"no password", QStringLiteral("8.mdb"), QString(), "contraseña"},
        {"missing entry", QStringLiteral("9.mdb"), QStringLiteral("secreto"), "no contiene 9.mdb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(os::unzipEntry(zip, c.entry, folder.file(QStringLiteral("restored.mdb")), c.password, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("restored.mdb")), QByteArray("old contents"));
        EXPECT_FALSE(os::unzipEntry(zip, c.entry, folder.file(QStringLiteral("new.mdb")), c.password));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("new.mdb"))));
    }
    QString error;
    // The entry's name stands in the clear in the header, so zipEntries could list it without a
    // password. It must still refuse a wrong one.
    EXPECT_FALSE(os::zipEntries(zip, QStringLiteral("Secreto"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("contraseña"))) << error.toStdString();
    EXPECT_EQ(filesIn(folder.path()),
              (QStringList{QStringLiteral("8.mdb"), QStringLiteral("8.zip"), QStringLiteral("restored.mdb")}));

    // An archive is never written without a password.
    EXPECT_FALSE(
        os::zipWithPassword(folder.file(QStringLiteral("9.zip")), folder.file(QStringLiteral("8.mdb")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("9.zip"))));
}

TEST(ZipArchive, CopiesWithTraditionalEncryptionStillOpen)
{
    TempProgramFolder folder;
    const QByteArray data = sampleData();
    struct Case {
        const char *what;
        QString storedName;
        QByteArray passphrase;  // as the older tool wrote it
        QString password;       // as the user types it
    };
    // In the second case the entry is asked for as 8.mdb and must be found by its last path part,
    // ignoring case. The same typed password has to open archives whose ñ was written as the byte
    // F1 and as C3 B1. The literal is split after \xf1 because the hex escape would otherwise take
    // in the letter a.
    const Case cases[] = {
        {"plain", QStringLiteral("8.mdb"), "secreto", QStringLiteral("secreto")},
        {"name in a folder, other case", QStringLiteral("COPIAS/8.MDB"), "secreto", QStringLiteral("secreto")},
        {"password in the Windows code page", QStringLiteral("8.mdb"), QByteArray("contrase\xf1" "a"),
         QStringLiteral("contraseña")},
        {"password in UTF-8", QStringLiteral("8.mdb"), QStringLiteral("contraseña").toUtf8(),
         QStringLiteral("contraseña")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString zip = folder.file(QStringLiteral("old.zip"));
        const QString restored = folder.file(QStringLiteral("8.mdb"));
        // A file restored in the previous round must not pass for this round's result.
        QFile::remove(restored);
        // ASSERT macros in the helper end only the helper, so this wrapper is needed to stop the
        // test when no archive could be written.
        ASSERT_NO_FATAL_FAILURE(writeTraditionalZip(zip, c.storedName, data, c.passphrase));

        QString error;
        const auto entries = os::zipEntries(zip, c.password, &error);
        ASSERT_TRUE(entries) << error.toStdString();
        // The list gives the stored name whole, folder and case included, unlike the looser match
        // in unzipEntry.
        EXPECT_EQ(*entries, QStringList{c.storedName});
        ASSERT_TRUE(os::unzipEntry(zip, QStringLiteral("8.mdb"), restored, c.password, &error)) << error.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("8.mdb")), data);

        // The good extraction has just created this file, and the wrong password must not bring it
        // back.
        QFile::remove(restored);
        EXPECT_FALSE(os::unzipEntry(zip, QStringLiteral("8.mdb"), restored, QStringLiteral("otra"), &error));
        EXPECT_FALSE(QFileInfo::exists(restored));
        EXPECT_FALSE(os::zipEntries(zip, QStringLiteral("otra")));
    }
}

TEST(ZipArchive, DamagedArchiveFails)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("8.mdb"), sampleData());
    ASSERT_TRUE(os::zipWithPassword(folder.file(QStringLiteral("good.zip")), folder.file(QStringLiteral("8.mdb")),
                                    QStringLiteral("secreto")));
    const QByteArray good = folder.read(QStringLiteral("good.zip"));
    QByteArray flipped = good;
    // The 40000 random bytes hardly compress and make up most of the archive, so its middle falls
    // among them. XOR with 0x40 flips a single bit and so surely changes the byte.
    flipped[good.size() / 2] = char(flipped.at(good.size() / 2) ^ 0x40);  // inside the encrypted data

    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // Half the file keeps the local header but loses the central directory. Cutting 10 bytes
    // leaves the closing record, 22 bytes when it has no comment, incomplete. With the flipped
    // byte the structure stays whole, so only reading the data through can reveal the damage, and
    // zipEntries is expected to do that as well.
    const Case cases[] = {
        {"cut in half", good.left(good.size() / 2)},
        {"cut before the end record", good.left(good.size() - 10)},
        {"one byte changed", flipped},
        {"not an archive", QByteArray("PK\x03\x04 nothing else", 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        folder.write(QStringLiteral("8.zip"), c.bytes);
        QString error;
        EXPECT_FALSE(os::zipEntries(folder.file(QStringLiteral("8.zip")), QStringLiteral("secreto"), &error));
        EXPECT_FALSE(error.isEmpty());
        // Cleared so that the archive's name is looked for in unzipEntry's own message.
        error.clear();
        EXPECT_FALSE(os::unzipEntry(folder.file(QStringLiteral("8.zip")), QStringLiteral("8.mdb"),
                                    folder.file(QStringLiteral("restored.mdb")), QStringLiteral("secreto"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("8.zip"))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("restored.mdb"))));
    }

    QString error;
    EXPECT_FALSE(os::zipEntries(folder.file(QStringLiteral("missing.zip")), QStringLiteral("secreto"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.zip"))) << error.toStdString();
}

}  // namespace
