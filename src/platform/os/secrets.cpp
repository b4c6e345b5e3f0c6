/*
 * Seals short texts with libsodium's secretbox under a random key kept in the user's configuration
 * folder. Sealing creates the key on first use; opening only reads it, since a new key could not
 * open older texts. The sealed form is the prefix followed by Base64 of nonce, authentication code
 * and ciphertext. Failures come back as nullopt.
 */
#include "platform/os/secrets.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sodium.h>

namespace os {

namespace {

const QLatin1String Prefix("SB1:");

bool sodiumReady()
{
    // Initialised once, at the first call; sodium_init gives 1 when the library was ready already,
    // which also counts.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey()
{
    QFile file(secretKeyFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    // A file of any other length is no usable key. readOrCreateKey then finds that the file exists
    // and gives up instead of overwriting it.
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> readOrCreateKey()
{
    if (auto key = readKey())
        return key;
    if (QFileInfo::exists(secretKeyFile()))
        return std::nullopt;  // never replace a key: what it sealed would be lost
    QDir().mkpath(QFileInfo(secretKeyFile()).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    QSaveFile file(secretKeyFile());
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // Access is narrowed to the owner before the key bytes are written, so the temporary file does
    // not hold them under wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key);
    // A failed write above also makes the commit fail, so its result needs no check of its own.
    if (!file.commit())
        return std::nullopt;
    QFile::setPermissions(secretKeyFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

}  // namespace

QString secretKeyFile()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/mostrador/clave.key");
}

std::optional<QString> protectSecret(const QString &secret)
{
    if (!sodiumReady())
        return std::nullopt;
    const auto key = readOrCreateKey();
    if (!key)
        return std::nullopt;
    const QByteArray plain = secret.toUtf8();
    // Room for 24 bytes of nonce, 16 of authentication code and the text: a 10-byte secret takes
    // 50 bytes, which is 68 characters in Base64 and 72 with the prefix.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh nonce for each sealing, as one must not repeat under the same key. The same secret
    // therefore gives a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          size_t(plain.size()), nonce, reinterpret_cast<const unsigned char *>(key->constData()));
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

// Looks at the prefix alone; a text that passes may still fail to open.
bool isSealedSecret(const QString &text) { return text.startsWith(Prefix); }

std::optional<QString> unprotectSecret(const QString &sealedText)
{
    if (!isSealedSecret(sealedText) || !sodiumReady())
        return std::nullopt;
    const auto key = readKey();
    if (!key)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealedText.mid(Prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // At least 40 bytes, the size of a sealed empty secret. Anything shorter would make the sizes
    // below negative.
    if (!decoded || decoded.decoded.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const QByteArray &sealed = decoded.decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    // Still includes the authentication code, which stands before the ciphertext; the plain text
    // is 16 bytes shorter.
    const qsizetype cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // Non-zero when the code does not match: the text was altered or sealed under another key.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(cipherSize), nonce, reinterpret_cast<const unsigned char *>(key->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

}  // namespace os
