#pragma once
// The documents with numbered headers and lines: the three sales kinds
// (invoices, quotations and delivery notes, with the same columns across
// kinds) and purchase invoices. A kind is a pair of tables (header and
// lines); the sales windows carry it as the header table's name (T_Principal)
// and look the rest up here. A document is its header row plus the lines
// whose COD_ART is its number; its totals are never stored, they are summed
// over its lines.

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "shell/sesion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Documentos {

enum class Clase { Factura, Presupuesto, Albaran, Compra };

struct TipoDocumento {
    Clase clase;
    QString T_Principal;      // header table: "T_FACTVENTAS"
    QString T_Articulos;      // line table: "T_ARTFACTVENT"
    QString Zona;             // lock zone of its numbers: "FACTURAS"
    QString Menu;             // item of the "Ventas" menu: "Facturas de Ingresos"
    int Boton;                // main toolbar button: 13
    QString Caption;          // list window caption: "Listado de Facturas de Ingresos"
    QString Titulo;           // list window title label: "FACTURAS DE INGRESOS"
    QString Nombre_Cap;       // editor caption before the number: "Detallado de Factura Numero "
    QString Etiqueta_Numero;  // editor number label: "FACTURA Nr...."
    bool Devuelve_Stock;      // deleting one gives its units back (when the user agrees)
    QString Clave = QStringLiteral("COD_FACTV");  // the header's number column
};

// Purchase invoices (T_FACTCOMPRAS, T_ARTFACTCOMP), numbered in the lock zone
// "FACTCOMPRAS". Not among the sales kinds of Tipos_Documento().
const TipoDocumento &Tipo_Compras();

// The three kinds: invoices, quotations, delivery notes.
const std::array<TipoDocumento, 3> &Tipos_Documento();
const TipoDocumento &Tipo_Documento(Clase clase);
// The kind whose header table is `T_Principal`, compared exactly (the names
// are upper case); nullptr for any other text.
const TipoDocumento *Tipo_Documento(const QString &T_Principal);

// Whether both tables of `tipo` are among the program's own (the only names
// that enter a statement); false with a message otherwise.
bool Tablas_Validas(const TipoDocumento &tipo, QString *error);

// The working year of the document lists: the last four characters of
// AnoActual ("T_2017" gives 2017); nullopt when they are not a year.
std::optional<int> Ano_Trabajo(const Sesion &sesion);

// The five sums over a document's lines. Without lines (or without values to
// sum) a sum has no value, and the windows show it empty.
struct Totales {
    std::optional<db::Money> Base;
    std::optional<db::Money> Iva;
    std::optional<db::Money> Retencion;
    std::optional<db::Money> Recargo;
    std::optional<db::Money> Total;
};

// The five sums as statement expressions over the line columns, in the order
// of Totales. For queries of their own (the list joins them to its headers).
const QStringList &Expresiones_Totales();
// The same sums for the lines of `tipo`: a purchase line holds its amounts
// (BASE, C_IVA, C_RET, C_REFC), and its total is BASE + C_IVA - C_RET + C_REFC.
const QStringList &Expresiones_Totales(const TipoDocumento &tipo);

// Reads five columns of `query`, from `primera` on, as Totales, each sum
// rounded once, half away from zero, at the `decimales` it is shown with (the
// list, the editor and the printed totals all read their sums here). nullopt
// when a value is not a number the money type can hold.
std::optional<Totales> Leer_Totales(const QSqlQuery &query, int primera, int decimales = 2);

// The decimals a number pattern shows: "###,##0.00" 2, "###,##0" 0.
int Decimales_Formato(const QString &formato);

// What a sum the money type cannot hold is reported as.
QString Importe_Fuera_De_Rango();

// The totals of document `numero`, to two decimals. nullopt with the
// engine's text on failure, or Importe_Fuera_De_Rango().
std::optional<Totales> Totales_Documento(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero,
                                         QString *error);

// The totals of each document dated in year `ano`, ascending by number:
// documents without lines have empty totals, lines of no document count
// nowhere. nullopt with the engine's text on failure.
struct TotalesDocumento {
    qint64 numero = 0;
    Totales totales;
};
std::optional<QList<TotalesDocumento>> Totales_Por_Documento(db::Connection &conexion, const TipoDocumento &tipo,
                                                             int ano, QString *error);

// The order of a document's lines: by NLINEA, then ID, a line without a
// number first (on every engine).
QString Orden_Lineas();

// The statement condition "FECHA within year `ano`" and its two bound values.
QString Condicion_Ano();
QVariantList Valores_Ano(int ano);

}  // namespace Documentos
