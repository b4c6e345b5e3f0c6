#pragma once
// The article file T_ALMACEN: the code proposed for a new article and the two
// rules that tie margin 1 and sale price 1 together.
//   0 COD_ART, 1 DES_ART, 2 FAM_ART, 3 PRO_ART, 4 PVD_ART, 5 MAR1_ART,
//   6 MAR2_ART, 7 PVP1_ART, 8 PVP2_ART, 9 STK_ART, 10 STKM_ART, 11 GAR_ART,
//   12 IMG_ART, 13 IVA_ART

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace Articulos {

// The highest code in text order plus one when it is numeric ("100000" for an
// empty file, so the first article gets 100001); empty when it is not
// numeric. nullopt when the data base fails.
std::optional<QString> Siguiente_Codigo(db::Connection &conexion);

// Margin 1 from sale price 1 (VAT included), purchase price and VAT rate:
// ((P / (1 + V/100)) / C - 1) x 100. nullopt for a purchase price of 0.
std::optional<double> Margen(db::Money pvp, db::Money coste, double iva);

// Sale price 1 from purchase price, margin 1 and VAT rate:
// C x (1 + M/100) x (1 + V/100), unrounded: it is rounded once, where it is
// shown.
double Precio(db::Money coste, double margen, double iva);

// The columns the article window writes, in this order: COD_ART, DES_ART,
// FAM_ART, PRO_ART, PVD_ART, MAR1_ART, MAR2_ART, PVP1_ART, PVP2_ART, STK_ART,
// STKM_ART, IMG_ART, IVA_ART (GAR_ART is never written by it).
// A new article when `codigoAnterior` is empty, otherwise the article of that
// code. False when the data base refuses it (a repeated code above all) or
// no row was written.
bool Grabar(db::Connection &conexion, const QVariantList &valores, const std::optional<QString> &codigoAnterior);

// Writes a new article (see Grabar). `propuesto` is the code add proposed
// (empty for none): when another station saved an article under it in the
// meantime, the article takes the next free code. The code written; nullopt
// when the data base refuses it.
std::optional<QString> Grabar_Nuevo(db::Connection &conexion, const QVariantList &valores, const QString &propuesto);

// Deletes the article of that code.
bool Borrar(db::Connection &conexion, const QString &codigo);

// Whether `iva` is a VAT percent a sale line takes, and so an article: from
// 0 to 100. A line at -100 has no base to divide out, and no rate outside
// that range is one the tax knows.
bool Iva_Valido(double iva);

// The texts the article window shows: "#,##0.00" with Spanish separators,
// rounded half away from zero.
QString Texto_Importe(double valor);

}  // namespace Articulos
