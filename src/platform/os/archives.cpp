/*
 * Writes and reads password-protected zip files with libarchive. Writing streams one file through
 * a 64 KiB buffer into a QSaveFile, and the old archive stays in place until the final commit.
 * Both readers hand their work to withPassword, which runs it once for each byte form of the
 * password and starts every try with a fresh reader. A try ends as Done, Unreadable or Failed, and
 * only Unreadable leads to the next form. libarchive's own error text is put into the Spanish
 * message while the archive object is still alive, since the text belongs to it.
 */
#include "platform/os/archives.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace os {

namespace {

// 64 KiB, used both as libarchive's read block and as the size of the copy buffers.
constexpr qsizetype kChunk = 1 << 16;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// libarchive gives no text when it has recorded no error, hence the fallback. The result is a
// copy, so it outlives `a`.
QString archiveText(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("error desconocido");
}

// The byte forms a password may have been typed in. Our own archives use
// UTF-8; copies made by older tools on Windows hold the password in the
// Windows code page, which for the Latin letters equals Latin-1.
QList<QByteArray> passphrases(const QString &password)
{
    // UTF-8 comes first. "año" gives the bytes 61 C3 B1 6F here and 61 F1 6F as Latin-1. An empty
    // password still gives one (empty) form, so each reading is tried at least once.
    QList<QByteArray> forms{password.toUtf8()};
    bool latin1 = true;
    bool ascii = true;
    for (const QChar c : password) {
        latin1 = latin1 && c.unicode() <= 0xFF;
        ascii = ascii && c.unicode() < 0x80;
    }
    // Pure ASCII has the same bytes in both forms, so a second try would be wasted. A character
    // above U+00FF has no Latin-1 byte, so such a password stays with UTF-8 alone.
    if (latin1 && !ascii)
        forms << password.toLatin1();
    return forms;
}

// How one reading attempt ended. `Unreadable` is a failure of the archive
// itself (wrong password, damage), worth another try with another form of
// the password; `Failed` is final.
enum class Outcome { Done, Unreadable, Failed };

// Must run before the reader is freed, as it takes the error text from `a`. A rejected password is
// named as such when libarchive's text mentions the passphrase. Otherwise the message leaves both
// causes open, because a wrong password can pass the short check of traditional zip encryption and
// show up only as bad data.
Outcome unreadable(archive *a, const QString &archivePath, QString *error)
{
    const QString detail = archiveText(a);
    if (detail.contains(QLatin1String("passphrase"), Qt::CaseInsensitive))
        setError(error, QStringLiteral("La contraseña de la copia %1 no es correcta (%2).").arg(archivePath, detail));
    else
        setError(error,
                 QStringLiteral("La copia %1 está dañada o la contraseña no es correcta: %2").arg(archivePath, detail));
    return Outcome::Unreadable;
}

// Runs `attempt` with each form of the password until one reads the archive.
template <typename Attempt>
bool withPassword(const QString &password, QString *error, Attempt attempt)
{
    QString firstError;
    for (const QByteArray &passphrase : passphrases(password)) {
        QString attemptError;
        const Outcome outcome = attempt(passphrase, &attemptError);
        if (outcome == Outcome::Done)
            return true;
        // A missing entry or a target that can't be written would fail the same way under another
        // form, so the loop stops with this error.
        if (outcome == Outcome::Failed) {
            setError(error, attemptError);
            return false;
        }
        // When every form fails, the user sees the error of the first one, the UTF-8 form, and not
        // that of the fallback.
        if (firstError.isEmpty())
            firstError = attemptError;
    }
    setError(error, firstError);
    return false;
}

// Returns an open reader, or an empty one with `error` filled. Callers treat the empty one as
// Failed: opening looks only at the file and its zip structure, which no other password form would
// change.
Reader openReader(const QString &archivePath, const QByteArray &passphrase, QString *error)
{
    Reader a(archive_read_new(), &archive_read_free);
    if (!a) {
        setError(error, QStringLiteral("No se puede leer la copia %1: falta memoria").arg(archivePath));
        return a;
    }
    // Only whole zip files, read through their central directory: a copy cut
    // short would otherwise still give up its first entries, and other zip
    // tools could not open it at all.
    archive_read_support_format_zip_seekable(a.get());
    // With an empty password no passphrase is registered, so encrypted entries fail when their
    // data is read.
    if (!passphrase.isEmpty())
        archive_read_add_passphrase(a.get(), passphrase.constData());
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), kChunk) != ARCHIVE_OK) {
        // A second, plain open tells the two causes apart: if Qt can read the file, its content is
        // at fault; if not, Qt's error gives the reason.
        QFile file(archivePath);
        if (file.open(QIODevice::ReadOnly))
            setError(error, QStringLiteral("La copia %1 está dañada o no es un archivo zip: %2")
                                .arg(archivePath, archiveText(a.get())));
        else
            setError(error, QStringLiteral("No se puede leer la copia %1: %2").arg(archivePath, file.errorString()));
        return Reader(nullptr, &archive_read_free);
    }
    return a;
}

// The UTF-8 name is missing when the stored bytes can't be converted; the raw bytes are then read
// in the local encoding. An entry without a name gives a null string.
QString entryName(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char *raw = archive_entry_pathname(entry);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

QString bareName(const QString &stored)
{
    // Both separators count, as some tools store backslashes. "datos\8.mdb" has its last one at 5
    // and gives "8.mdb". With no separator both searches give -1, and mid(0) is the whole name.
    const qsizetype cut = std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'));
    return stored.mid(cut + 1);
}

// Reads the next header: 1 for an entry, 0 at the end, -1 on failure.
int nextEntry(archive *a, archive_entry **entry)
{
    const int r = archive_read_next_header(a, entry);
    if (r == ARCHIVE_EOF)
        return 0;
    // A warning still leaves a usable entry, so it counts as success.
    return r == ARCHIVE_OK || r == ARCHIVE_WARN ? 1 : -1;
}

// libarchive's write callback; `file` is the QSaveFile passed to archive_write_open2. A short
// write is reported as -1, which makes the libarchive call that caused it fail.
la_ssize_t writeToFile(archive *, void *file, const void *buffer, size_t length)
{
    auto *out = static_cast<QSaveFile *>(file);
    return out->write(static_cast<const char *>(buffer), qint64(length)) == qint64(length) ? la_ssize_t(length) : -1;
}

}  // namespace

bool zipWithPassword(const QString &archivePath, const QString &filePath, const QString &password, QString *error)
{
    if (password.isEmpty()) {
        setError(error, QStringLiteral("La copia %1 ha de llevar contraseña.").arg(archivePath));
        return false;
    }
    // The source is opened before the target, so an unreadable source ends the work before any
    // output is started.
    QFile in(filePath);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("No se puede leer %1: %2").arg(filePath, in.errorString()));
        return false;
    }
    QSaveFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(archivePath, out.errorString()));
        return false;
    }
    auto failed = [&](archive *a) {
        out.cancelWriting();
        const QString detail = out.error() != QFileDevice::NoError ? out.errorString() : archiveText(a);
        setError(error, QStringLiteral("No se ha podido crear la copia %1: %2").arg(archivePath, detail));
        return false;
    };

    // Declared after `out` so that it is destroyed first: freeing an unfinished writer may still
    // call writeToFile, which needs `out` alive.
    Writer w(archive_write_new(), &archive_write_free);
    if (!w)
        return failed(nullptr);
    archive *a = w.get();
    // The format has to be chosen before its encryption option can be set, and all settings must
    // be in place before the open. The chain stops at the first call that fails. A last block of 1
    // byte means no padding, so the file ends where the zip data ends.
    if (archive_write_set_format_zip(a) != ARCHIVE_OK
        || archive_write_set_format_option(a, "zip", "encryption", "aes256") != ARCHIVE_OK
        || archive_write_set_passphrase(a, password.toUtf8().constData()) != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(a, 1) != ARCHIVE_OK
        || archive_write_open2(a, &out, nullptr, &writeToFile, nullptr, nullptr) != ARCHIVE_OK)
        return failed(a);

    // Only the bare file name is stored, without folders. The regular-file type matters when
    // reading back, as unzipEntry skips entries of other types.
    const QFileInfo info(filePath);
    Entry entry(archive_entry_new(), &archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), info.fileName().toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The size goes into the entry before its header is written, so it is taken from the open file
    // and not counted during the copy.
    archive_entry_set_size(entry.get(), in.size());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
        return failed(a);

    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            setError(error, QStringLiteral("No se puede leer %1: %2").arg(filePath, in.errorString()));
            return false;
        }
        if (n == 0)
            break;
        // libarchive may accept fewer bytes than offered; that too is a failure, as the entry
        // would be incomplete.
        if (archive_write_data(a, buffer.constData(), size_t(n)) != n)
            return failed(a);
    }
    // Closing writes the zip's central directory through writeToFile, so it must succeed before
    // `out` is committed. Without that directory openReader could not open the archive.
    if (archive_write_finish_entry(a) != ARCHIVE_OK || archive_write_close(a) != ARCHIVE_OK)
        return failed(a);
    if (!out.commit()) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(archivePath, out.errorString()));
        return false;
    }
    return true;
}

std::optional<QStringList> zipEntries(const QString &archivePath, const QString &password, QString *error)
{
    QStringList names;
    const bool read = withPassword(password, error, [&](const QByteArray &passphrase, QString *attemptError) {
        // An earlier try may have collected names before it failed; without this they would appear
        // twice.
        names.clear();
        Reader reader = openReader(archivePath, passphrase, attemptError);
        if (!reader)
            return Outcome::Failed;
        archive *a = reader.get();
        QByteArray buffer(kChunk, Qt::Uninitialized);
        archive_entry *entry = nullptr;
        for (int r; (r = nextEntry(a, &entry)) != 0;) {
            if (r < 0)
                return unreadable(a, archivePath, attemptError);
            names << entryName(entry);
            la_ssize_t n;
            // The data is thrown away, but reading it is what decrypts and checks it; headers
            // alone can be listed with a wrong password.
            while ((n = archive_read_data(a, buffer.data(), size_t(buffer.size()))) > 0) {
            }
            if (n < 0)
                return unreadable(a, archivePath, attemptError);
        }
        return Outcome::Done;
    });
    if (!read)
        return std::nullopt;
    // An archive without entries gives an empty list, which differs from the nullopt of a failure.
    return names;
}

// Walks the headers to the first regular file whose bare name matches and extracts that one; later
// entries of the same name are ignored. Entries passed over are skipped without checking their
// data, so damage in them can go unnoticed here, while zipEntries would report it.
bool unzipEntry(const QString &archivePath, const QString &entryName, const QString &destPath,
                const QString &password, QString *error)
{
    return withPassword(password, error, [&](const QByteArray &passphrase, QString *attemptError) {
        Reader reader = openReader(archivePath, passphrase, attemptError);
        if (!reader)
            return Outcome::Failed;
        archive *a = reader.get();
        archive_entry *entry = nullptr;
        for (int r; (r = nextEntry(a, &entry)) != 0;) {
            if (r < 0)
                return unreadable(a, archivePath, attemptError);
            // The parameter `entryName` hides the function of that name, hence the os:: prefix.
            if (archive_entry_filetype(entry) != AE_IFREG
                || bareName(os::entryName(entry)).compare(entryName, Qt::CaseInsensitive) != 0)
                continue;

            QSaveFile out(destPath);
            if (!out.open(QIODevice::WriteOnly)) {
                setError(attemptError, QStringLiteral("No se puede escribir %1: %2").arg(destPath, out.errorString()));
                return Outcome::Failed;
            }
            QByteArray buffer(kChunk, Qt::Uninitialized);
            la_ssize_t n;
            while ((n = archive_read_data(a, buffer.data(), size_t(buffer.size()))) > 0) {
                if (out.write(buffer.constData(), n) != n) {
                    out.cancelWriting();
                    setError(attemptError,
                             QStringLiteral("No se puede escribir %1: %2").arg(destPath, out.errorString()));
                    return Outcome::Failed;
                }
            }
            // A wrong password or damage may show only after some data has been written.
            // Cancelling drops the partial output, and the next password form starts again with a
            // new QSaveFile.
            if (n < 0) {
                out.cancelWriting();
                return unreadable(a, archivePath, attemptError);
            }
            if (!out.commit()) {
                setError(attemptError, QStringLiteral("No se puede escribir %1: %2").arg(destPath, out.errorString()));
                return Outcome::Failed;
            }
            return Outcome::Done;
        }
        // Final, as the names are readable without the password: another form of it would find the
        // same entries.
        setError(attemptError, QStringLiteral("La copia %1 no contiene %2.").arg(archivePath, entryName));
        return Outcome::Failed;
    });
}

}  // namespace os
