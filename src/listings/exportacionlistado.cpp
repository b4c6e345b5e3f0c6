/*
 * Writes a listing to a workbook from top to bottom, since rows can only be appended in sheet
 * order. The row statement is opened before the writer exists, so a refused statement ends the
 * export before any sheet is begun. Stored values pass through one conversion and the totals,
 * which arrive as box texts, through another. A database error returns without reaching the
 * closing call, whose result is otherwise the result of the export.
 */
#include "listings/exportacionlistado.h"

#include "platform/spreadsheet/xlsx.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlRecord>

namespace Listados {

namespace {

// A stored value as the sheet takes it: a date as a date, whatever the
// engine returns for it.
QVariant celda(const QVariant &v, const ColumnaGrid &columna, const QString &formato)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Either sign is enough: a column of another class whose format is "dd/mm/yyyy" is also
    // treated as a date. Text such as "2024-03-05 10:20:00" is cut to "2024-03-05" before parsing,
    // and text that doesn't parse goes out unchanged.
    const bool fecha = columna.clase == Clase::Fecha || formato.contains(QLatin1String("yy"), Qt::CaseInsensitive);
    if (fecha && v.typeId() == QMetaType::QString)
        if (const auto d = text::fromIsoDate(v.toString().left(10)))
            return *d;
    return v;
}

// A total as the number shown in its box, or its text when it is none.
QVariant total(const QString &texto)
{
    // The box holds formatted text, so it is parsed back to let the sheet store a number.
    if (const auto n = text::parseNumber(texto))
        return *n;
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

}  // namespace

QString Nombre_Hoja(const QString &elegido)
{
    return QFileInfo(elegido).suffix().isEmpty() ? elegido + QStringLiteral(".xlsx") : elegido;
}

bool Exportar_Listado(db::Connection &conexion, const DatosListado &datos, const QStringList &formatosExcel,
                      const QString &fichero, QString *error)
{
    QList<int> indices;
    // Fills `indices` with the field position of each column; a negative one means no field, and
    // its cells stay empty.
    auto q = Recorrer(conexion, datos.Listado, datos.Calculado, datos.Columnas, &indices, error);
    if (!q)
        return false;
    const int n = int(datos.Columnas.size());

    xlsx::Escritor hoja(fichero);
    for (int i = 0; i < n; ++i)
        hoja.formatoColumna(i, formatosExcel.value(i));
    // The empty first cell pushes the text to column B.
    hoja.anadirFila({QVariant(), datos.Title});
    hoja.anadirFila({QVariant(), datos.Condition});
    hoja.anadirFila({});
    QVector<QVariant> cabecera;
    for (const ColumnaGrid &c : datos.Columnas)
        cabecera << c.Cabecera.toUpper();
    // The captions are texts, whatever their column's format.
    hoja.anadirFila(cabecera, QVector<QString>(n, QStringLiteral("@")));
    while (q->next()) {
        QVector<QVariant> fila;
        for (int i = 0; i < n; ++i)
            fila << (indices[i] < 0 ? QVariant()
                                    : celda(q->value(indices[i]), datos.Columnas[i], formatosExcel.value(i)));
        if (!hoja.anadirFila(fila))
            break;
    }
    // The loop also ends when a fetch fails, so the error text tells a broken read from the last
    // row.
    if (!q->error().isEmpty()) {
        if (error)
            *error = q->error();
        return false;
    }
    // Releases the row query before the VAT statement runs on the same connection.
    q.reset();
    // Two empty rows, then the VAT table and the totals, three rows below
    // what stands above them.
    const QVector<QString> formatoTotales(Listados::MaxCantidades, FormatoExcelTotales);
    const QVector<QString> sinFormato(Listados::MaxCantidades, QStringLiteral("@"));
    const bool desglose = datos.ConDesglose && !datos.Desglose.vacia();
    if (desglose) {
        auto iva = conexion.select(datos.Desglose.sql, datos.Desglose.params);
        if (!iva) {
            if (error)
                *error = conexion.lastError();
            return false;
        }
        hoja.anadirFila({});
        hoja.anadirFila({});
        hoja.anadirFila({QStringLiteral("% IVA"), QStringLiteral("SUMA BASE"), QStringLiteral("SUMA IVA"),
                         QStringLiteral("TOTAL")},
                        sinFormato);
        hoja.anadirFila({});
        while (iva->next())
            hoja.anadirFila({iva->value(0), iva->value(1), iva->value(2), iva->value(3)}, formatoTotales);
    }
    if (datos.ConTotales) {
        // With the rows ending on row 20 and no VAT table, the labels land on row 23; after a VAT
        // table ending on row 30, they land on row 34.
        for (int vacia = 0; vacia < (desglose ? 3 : 2); ++vacia)
            hoja.anadirFila({});
        QVector<QVariant> etiquetas(Listados::MaxCantidades), valores(Listados::MaxCantidades);
        for (int t = 0; t < Listados::MaxCantidades; ++t) {
            // A box without a total leaves its cell empty, so the later totals keep their own
            // columns.
            if (!datos.Totales[t])
                continue;
            etiquetas[t] = datos.Totales[t]->Etiqueta;
            valores[t] = total(datos.Totales[t]->Texto);
        }
        hoja.anadirFila(etiquetas, sinFormato);
        hoja.anadirFila(valores, formatoTotales);
    }
    return hoja.terminar(error);
}

}  // namespace Listados
