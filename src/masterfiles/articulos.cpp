/*
 * Reads and writes the article table T_ALMACEN and does the arithmetic between cost, margin, VAT
 * and sale price. A new article starts with Siguiente_Codigo, which proposes a code, and ends in
 * Grabar_Nuevo, which writes through Grabar and moves to a further code when the proposed one has
 * been taken. A change to an existing article goes straight to Grabar with the code it had.
 * Nothing is remembered between calls: the caller holds the connection, the values and the
 * proposal.
 */
#include "masterfiles/articulos.h"

#include "masterfiles/codigos.h"
#include "platform/text/numbers.h"

#include <QRegularExpression>

namespace Articulos {

std::optional<QString> Siguiente_Codigo(db::Connection &conexion)
{
    // The highest code in the data base's own text order.
    auto q = conexion.select(QStringLiteral("SELECT COD_ART FROM T_ALMACEN ORDER BY COD_ART DESC LIMIT 1"));
    if (!q)
        return std::nullopt;
    const QString ultimo = q->next() ? q->value(0).toString() : QStringLiteral("100000");
    // At most eighteen digits, so that the sum below stays within 64 bits: even 999999999999999999
    // + 1 fits.
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,18}$"));
    if (!numero.match(ultimo).hasMatch())
        return QString();
    return QString::number(ultimo.toLongLong() + 1);
}

std::optional<double> Margen(db::Money pvp, db::Money coste, double iva)
{
    if (coste.isZero())
        return std::nullopt;
    // A price of 121 at 21 % VAT is 100 without tax; against a cost of 80 that gives 100 / 80 - 1,
    // a margin of 25.
    const double sinIva = pvp.toDouble() / (1.0 + iva / 100.0);
    return (sinIva / coste.toDouble() - 1.0) * 100.0;
}

double Precio(db::Money coste, double margen, double iva)
{
    // The inverse of Margen: 80 x 1.25 x 1.21 = 121.
    return coste.toDouble() * (1.0 + margen / 100.0) * (1.0 + iva / 100.0);
}

bool Grabar(db::Connection &conexion, const QVariantList &valores, const std::optional<QString> &codigoAnterior)
{
    std::optional<int> escritas;
    if (!codigoAnterior) {
        escritas = conexion.execCount(
            QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PRO_ART, PVD_ART, MAR1_ART, "
                           "MAR2_ART, PVP1_ART, PVP2_ART, STK_ART, STKM_ART, IMG_ART, IVA_ART) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valores);
    } else {
        QVariantList parametros = valores;
        // The old code fills the fourteenth placeholder, the one in WHERE, so the same statement
        // can change COD_ART itself.
        parametros << *codigoAnterior;
        escritas = conexion.execCount(
            QStringLiteral("UPDATE T_ALMACEN SET COD_ART = ?, DES_ART = ?, FAM_ART = ?, PRO_ART = ?, "
                           "PVD_ART = ?, MAR1_ART = ?, MAR2_ART = ?, PVP1_ART = ?, PVP2_ART = ?, STK_ART = ?, "
                           "STKM_ART = ?, IMG_ART = ?, IVA_ART = ? WHERE COD_ART = ?"),
            parametros);
    }
    return escritas && *escritas == 1;
}

std::optional<QString> Grabar_Nuevo(db::Connection &conexion, const QVariantList &valores, const QString &propuesto)
{
    const QString codigo = valores.value(0).toString();
    return Codigos::Grabar_Con_Codigo_Libre<QString>(
        codigo, !propuesto.isEmpty() && codigo == propuesto,
        [&](const QString &libre) {
            // Each attempt writes a copy of the row under its own code; the other twelve values
            // stay as given.
            QVariantList fila = valores;
            fila[0] = libre;
            return Grabar(conexion, fila, std::nullopt);
        },
        [&](const QString &usado) {
            return conexion.scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN WHERE COD_ART = ?"), {usado}).toInt() > 0;
        },
        [&]() -> std::optional<QString> {
            const auto siguiente = Siguiente_Codigo(conexion);
            // An empty proposal means the highest code is not numeric. It ends the attempts here
            // instead of being written as a code.
            if (!siguiente || siguiente->isEmpty())
                return std::nullopt;
            return siguiente;
        });
}

bool Borrar(db::Connection &conexion, const QString &codigo)
{
    return conexion.exec(QStringLiteral("DELETE FROM T_ALMACEN WHERE COD_ART = ?"), {codigo});
}

QString Texto_Importe(double valor) { return text::formatNumber(valor, QStringLiteral("#,##0.00")); }

bool Iva_Valido(double iva) { return iva >= 0 && iva <= 100; }

}  // namespace Articulos
