#pragma once
// The update check: the version file of the maker's web server is
// downloaded into "versiondown.inf" and its first line compared, letter for
// letter, with the running version.

#include <QString>

namespace Actualizacion {

inline const QString Descargado = QStringLiteral("versiondown.inf");

struct Comprobacion {
    enum class Resultado { ErrorDescarga, Ilegible, Igual, Distinta } resultado = Resultado::ErrorDescarga;
    QString remota;  // the first line of the downloaded file
    QString error;
};

Comprobacion Comprobar(const QString &direccion, const QString &versionPrograma);

}  // namespace Actualizacion
