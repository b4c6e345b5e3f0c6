// The searches of the document list (see busquedas.h).
#include "sales/busquedas.h"

#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/highest.h"
#include "sales/documentos.h"

#include <QDate>
#include <QRegularExpression>
#include <optional>
#include <utility>

namespace Busquedas {

namespace {

QString contiene(const QString &texto) { return QLatin1Char('%') + texto + QLatin1Char('%'); }

// The days a typed "dd/mm/yyyy", "mm/yyyy" or "yyyy" (a "/" before the last
// two allowed) can only match, as [from, to): in dd/mm/yyyy text such a
// piece fits in one place only. nullopt for anything else.
std::optional<std::pair<QDate, QDate>> periodo(const QString &texto)
{
    static const QRegularExpression Dia(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    static const QRegularExpression Mes(QStringLiteral("^/?(\\d{2})/(\\d{4})$"));
    static const QRegularExpression Ano(QStringLiteral("^/?(\\d{4})$"));
    if (const auto m = Dia.match(texto); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return std::pair{d, d.addDays(1)};
    } else if (const auto m = Mes.match(texto); m.hasMatch()) {
        const QDate d(m.captured(2).toInt(), m.captured(1).toInt(), 1);
        if (d.isValid())
            return std::pair{d, d.addMonths(1)};
    } else if (const auto m = Ano.match(texto); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), 1, 1);
        if (d.isValid())
            return std::pair{d, d.addYears(1)};
    }
    return std::nullopt;
}

}  // namespace

Filtro Buscar_por_Fecha(db::Engine motor, const QString &texto, const QString &columna)
{
    Filtro f{db::dateAsText(motor, columna) + QStringLiteral(" LIKE ?"), {contiene(texto)}};
    if (const auto p = periodo(texto)) {
        f.where = QStringLiteral("%1 >= ? AND %1 < ? AND ").arg(columna) + f.where;
        f.params.prepend(db::toDbDate(p->second));
        f.params.prepend(db::toDbDate(p->first));
    }
    return f;
}

Filtro Buscar_por_Cliente(const QString &texto) { return {QStringLiteral("NOMBRE LIKE ?"), {contiene(texto)}}; }

std::optional<Filtro> Ano_De_Trabajo(db::Connection &conexion, const Documentos::TipoDocumento &tipo, int ano)
{
    const QVariant mayor = db::highestDated(conexion, tipo.T_Principal, tipo.Clave, QStringLiteral("FECHA"),
                                            QDate(ano, 1, 1), QDate(ano, 12, 31));
    if (!mayor.isValid())
        return std::nullopt;
    Filtro f{Documentos::Condicion_Ano(), Documentos::Valores_Ano(ano)};
    // A year without documents: the date index says so at once.
    if (mayor.isNull())
        return f;
    const QString fecha = db::unindexed(conexion.engine(), QStringLiteral("D.FECHA"));
    f.where = QStringLiteral("%1 >= ? AND %1 <= ? AND D.%2 <= ?").arg(fecha, tipo.Clave);
    f.params << mayor;
    return f;
}

}  // namespace Busquedas
