#pragma once
// The landscape A4 listing "LISTADO DE FACTURAS RECIBIDAS": every invoice of
// the income-tax consultation on one line, its base under its expense type
// and again under the total, then the eleven totals.

#include "platform/print/surface.h"
#include "tax/irpf.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace ImpresionIrpf {

// Invoice lines a page holds: at 4 mm a line from 36 mm, the 38th stands at
// 184 mm, and the totals after a full last page at 196 mm, on the 210 mm sheet.
inline constexpr int LineasPorPagina = 38;

// The page header: title, firm with date and page, rules and headings. It
// leaves the font at Arial 8 points.
void Imprimir_Cabecera_IRPF(print::Surface &impresora, const QString &empresa, const QDate &hoy, int pagina);

// The whole listing on `impresora` (landscape, in millimetres) from the
// first invoice; `totales` are the texts of the eleven total boxes.
void Imprimir_Listado(print::Surface &impresora, const QString &empresa, const QDate &hoy,
                      const std::vector<Irpf::Factura> &facturas, const QStringList &totales);

}  // namespace ImpresionIrpf
