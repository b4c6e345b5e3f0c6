#pragma once
// Secrets kept out of the clear in files the program writes (the backup
// server's password): sealed with a key that belongs to the user, kept in a
// key file only the user can read (mode 0600).

#include <QString>
#include <optional>

namespace os {

// The key file: $XDG_CONFIG_HOME/mostrador/clave.key (~/.config/... when unset).
QString secretKeyFile();

// Seals `secret` into printable text without line breaks. The key file is
// created on first use. nullopt when no key can be had.
std::optional<QString> protectSecret(const QString &secret);

// Opens what protectSecret gave; nullopt for text that is not such a value
// or was sealed with another key.
std::optional<QString> unprotectSecret(const QString &sealed);

// True when the text carries the mark protectSecret puts on what it seals,
// whether or not it can be opened here.
bool isSealedSecret(const QString &text);

}  // namespace os
