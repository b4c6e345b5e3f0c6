#pragma once
// The A4 page of a printed quotation, delivery note or invoice: the page
// header every page carries (background form, logo or firm header, title,
// number, date, payment, customer, column headings, rules, page number,
// footer zone, optional barcode), the line rows with their page breaks, and
// the totals block that ends each copy.

#include "sales/documentos.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace print {
class Surface;
}

namespace DocumentoA4 {

// The format of the totals block by the firm's decimals: "###,##0" for 0
// and 1, "###,##0.00" for 2, "###,##0.000" for 3, "###,##0.0000" for 4,
// "###,##0.00" for any other value.
QString Formato_Totales(qint16 decimales);

// One line row as it prints: a value that is null in the data base is
// invalid here and prints nothing.
struct Linea {
    qint32 ID = 0;
    QString REF;
    QString CONCEPTO;
    QVariant UNID;
    QVariant PREUNID;
    QVariant IVA;
    QVariant RETENCION;
    QVariant REQ;
    QString GAR_ART;
    QStringList series;  // serial numbers sold on the line (invoices only), by ID_NS
};

// A line's amount as its row prints it, units times unit price without VAT
// rounded once to cents; none when either is missing.
std::optional<db::Money> Importe_Linea(const Linea &linea);
// A number as stored, with a decimal comma and no grouping; empty for null.
QString Como_Guardado(const QVariant &valor);

// The totals of one VAT rate, or of the whole document (rate invalid).
struct Tasa {
    QVariant IVA;
    Documentos::Totales totales;
};

// What one printed document shows: header, customer, lines, totals.
struct Documento {
    Documentos::Clase clase = Documentos::Clase::Factura;
    QString numero;  // the stored COD_FACTV as text
    QDate FECHA;
    QString FORMA_PAGO;
    QString OBSER;
    bool hayCliente = false;
    QString NOMBRE, DNI, DOMICILIO, CP, POBLACION;
    bool RE = false;  // the customer is under the equivalence surcharge
    std::vector<Linea> lineas;  // by NLINEA, then ID
    std::vector<Tasa> tasas;    // by rate ascending
    Documentos::Totales totales;
};

// Reads document `numero` of kind `tipo`: nullopt when no header has the
// number (`error` empty) or the data base fails (`error` says why). The
// sums are rounded once at `decimalesTotales`, the decimals they are printed
// with; a sum that the money type cannot hold is left empty.
std::optional<Documento> Leer_Documento(db::Connection &conexion, const Documentos::TipoDocumento &tipo,
                                        qint64 numero, QString *error = nullptr, int decimalesTotales = 2);

// What the print window decides for every document it prints.
struct Opciones {
    bool formato = true;    // "Imprimir Formato": the background form picture
    bool logo = true;       // "Imprimir Logotipo": the logo, or the firm header without one
    bool proforma = false;  // "Factura Proforma" (quotations only)
    QImage picture1;        // the background form, loaded when the window opened (null: none)
    QImage picture2;        // the logo, likewise
    QString formatoTotales = QStringLiteral("###,##0.00");
};

// The layout of one copy on a surface in millimetres; each call leaves the
// fonts as the next one expects them.
struct Pagina {
    const Sesion &sesion;
    const Opciones &opciones;
    const Documento &documento;
    print::Surface &impresora;
};

// The title centred on X 164 at Y 7 and the number label at (138, 26).
void Imprimir_Titulo_Documento(print::Surface &impresora, const QString &titulo, const QString &etiqueta);
// The page header of the current page, the footer zone included.
void Cabecera_Documento_A4(const Pagina &pagina);
// The offset of the next item of the line area: above 125 mm the page ends
// with the continuation note and a new page with its header begins (4).
float Control_Salto_Pagina_A4(const Pagina &pagina, float y);
// The line rows from the top of the line area, breaking pages as needed;
// `trasLinea` is called after each row.
void Lineas_Documento_A4(const Pagina &pagina, const std::function<void()> &trasLinea = {});
// The totals block and the observations on the current page.
void Totales_Documento_A4(const Pagina &pagina);

// The outcome of printing one document.
enum class Resultado {
    Impreso,    // every copy went to its own print job
    No_Existe,  // no header row has the number: nothing printed
    Fallo,      // the data base could not be read, or a job could not be opened or was refused: `error` says why
};

// Prints document `numero` (the number as text) of kind `tipo` `copias`
// times, each copy a whole document in its own job opened by `abrirTrabajo`,
// its pages numbered from 1. `progreso` receives the progress of the copy
// being printed (20 after the header, up to 90 after the lines, 90 after the
// totals). A document without lines prints its header and totals.
Resultado Imprimir_Documento_A4(const Sesion &sesion, db::Connection &conexion, const Documentos::TipoDocumento &tipo,
                                const QString &numero, int copias, const Opciones &opciones,
                                const std::function<std::unique_ptr<print::Surface>()> &abrirTrabajo,
                                const std::function<void(double)> &progreso, QString *error = nullptr);

}  // namespace DocumentoA4
