/*
 * Recognises the program's own table names: a fixed list, plus one pattern for the tables named
 * after a year. Nothing is asked of a data base, so a true answer does not mean that the table
 * exists.
 */
#include "platform/db/identifiers.h"

#include <QRegularExpression>
#include <QSet>

namespace db {

// Takes exactly four digits after a capital T_: "T_2017" matches, "T_17" and "t_2017" do not.
bool isYearTableName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^T_[0-9]{4}$"));
    return re.match(name).hasMatch();
}

bool isProgramTableName(const QString &name)
{
    // Entries must be in capitals, because the name is folded to upper case before the lookup:
    // "t_clientes" is found as T_CLIENTES. A new table is not recognised until it is added here.
    static const QSet<QString> tables = {
        QStringLiteral("T_CLIENTES"),     QStringLiteral("T_PROVEEDORES"),   QStringLiteral("T_PERSONAL"),
        QStringLiteral("T_ALMACEN"),      QStringLiteral("T_FAMILIAS"),      QStringLiteral("T_NSERIE"),
        QStringLiteral("T_TEMP"),         QStringLiteral("T_FACTVENTAS"),    QStringLiteral("T_ARTFACTVENT"),
        QStringLiteral("T_PRESUPUESTOS"), QStringLiteral("T_ARTPRESUPUESTOS"), QStringLiteral("T_ALBARANES"),
        QStringLiteral("T_ARTALBARANES"), QStringLiteral("T_TICKETS"),       QStringLiteral("T_ARTTICK"),
        QStringLiteral("T_CAJA"),         QStringLiteral("T_HISTORIALCAJA"), QStringLiteral("T_ARTTICKTOTAL"),
        QStringLiteral("T_PREVENTAS"),    QStringLiteral("T_FACTCOMPRAS"),   QStringLiteral("T_ARTFACTCOMP"),
        QStringLiteral("T_CUENTAS"),      QStringLiteral("T_PERDYGANA"),     QStringLiteral("T_BALANCE"),
        QStringLiteral("T_BINVERSION"),   QStringLiteral("T_LIBROGI"),       QStringLiteral("T_IMPETIQUETA"),
        QStringLiteral("T_RECIBOS"),      QStringLiteral("T_ENTRADATALLER"), QStringLiteral("T_ESTADOS_ENTRADAS"),
        QStringLiteral("T_BLOQUEO"),      QStringLiteral("T_EMPRESAS"),      QStringLiteral("T_ACCESOS"),
    };
    return isYearTableName(name) || tables.contains(name.toUpper());
}

}  // namespace db
