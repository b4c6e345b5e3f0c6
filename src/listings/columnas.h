#pragma once
// The column model of every listing: what each field and amount slot of the
// preparation window means, and how the ticked slots become the grid
// columns, the select lists, the sort key and the totals boxes of the viewer.
//
// A field slot i (0..19) is element i of Linea, DCampos, DField, DJustif,
// DFormato, DFormatoTipoExcel and Clases; an amount slot j (0..7) is element
// j of TCampos and TField and element 20 + j of Linea, DJustif, DFormato and
// DFormatoTipoExcel. Grid column k (0..27) is element k of DFormatoImprimir
// and DFormatoExcel. An element a list does not reach reads as 0 or empty.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Listados {

constexpr int MaxCampos = 20;
constexpr int MaxCantidades = 8;
constexpr int MaxColumnas = 28;

// What a field holds, so that it shows and exports as what it is whatever the
// engine returns: a stored date shows dd/mm/yyyy and exports as a date.
enum class Clase { Texto, Numero, Fecha };

// Alignment codes of DJustif.
constexpr int Izquierda = 0;
constexpr int Derecha = 1;
constexpr int Centro = 2;

// The arrays of the model, as a column set hands them over.
struct Arreglos {
    QList<int> Linea;  // column widths in units of 100 twips
    QStringList DCampos;
    QStringList DField;
    QStringList TCampos;
    QStringList TField;
    QList<int> DJustif;
    QStringList DFormato;
    QStringList DFormatoTipoExcel;
    QList<Clase> Clases;  // per field slot; Texto past the list

    int linea(int slot) const { return slot >= 0 && slot < Linea.size() ? Linea[slot] : 0; }
    int justif(int slot) const { return slot >= 0 && slot < DJustif.size() ? DJustif[slot] : Izquierda; }
    static QString en(const QStringList &lista, int i) { return i >= 0 && i < lista.size() ? lista[i] : QString(); }
    Clase clase(int campo) const { return campo >= 0 && campo < Clases.size() ? Clases[campo] : Clase::Texto; }
};

// The model arrays and flags the preparation window holds for the listing
// being prepared.
struct Modelo : Arreglos {
    // Written per grid column by Preparar_Columnas.
    QStringList DFormatoImprimir;
    QStringList DFormatoExcel;
    bool Totales_en_Columnas = false;
    QString Tipo_Listado;
    bool TicketDetallado = false;
};

// A column set: one listing's offer, loaded into the preparation window by
// one loader (FrmSelCampos::Cargar_Campos).
struct ConjuntoColumnas : Arreglos {
    QString Nombre;          // the column-set procedure it stands for ("Cargar_Campos_Articulos")
    QString Tipo_Listado;
    QString Encabezado;      // the caption of LblListado
    QString Orden0;          // the caption of sort option 0
    QStringList Campo;       // captions of field boxes 0..n-1; boxes n..19 hidden
    QStringList Cantidades;  // captions of amount boxes 0..m-1; boxes m..7 hidden and unticked
    QList<int> CamposMarcados;        // field boxes ticked besides box 0
    QList<int> CamposBloqueados;      // field boxes the user cannot change
    QList<int> CantidadesBloqueadas;  // amount boxes the user cannot change
    std::optional<bool> Totales_en_Columnas;  // unset: left as it was
};

// What the user chose on the preparation window.
struct Marcas {
    std::array<bool, MaxCampos> campos{};
    std::array<bool, MaxCantidades> cantidades{};
    QStringList captionsCampos;       // captions of the field boxes (index = slot)
    QStringList captionsCantidades;   // captions of the amount boxes
    int orden = 0;                    // the selected sort option, -1 none
    bool descendente = false;
};

struct ColumnaGrid {
    QString Cabecera;  // the caption of the box
    QString Campo;     // the result field it shows
    int Ancho = 0;     // twips
    int Alineacion = Izquierda;
    QString Formato;   // display format, empty for none
    Clase clase = Clase::Texto;
    bool Oculta = true;
};

struct CajaTotal {
    bool Visible = false;
    QString Etiqueta;  // caption of Label2(k)
    QString Campo;     // data field of TxtTotal(k)
    int Alineacion = Izquierda;
    QString Formato;   // empty: the box's own "###,##0.00"
};

struct Preparacion {
    std::array<ColumnaGrid, MaxColumnas> Columnas;
    int NumColumnas = 0;  // columns 0..NumColumnas-1 shown, the rest hidden
    QString Campos;       // F: the select-list expressions of the ticked fields joined by " , "
    QString Agrupacion;   // F without aliases, for GROUP BY
    QString Cantidades;   // A: " , " and each ticked amount expression, or empty
    QString Orden;        // S: the result name of the sort field
    QString Direccion;    // " ASC" or " DESC"
    int NumCampos = 0;    // ticked fields
    int NumCantidades = 0;
};

// The expression of a select-list element without its alias:
// "PVP1_ART / 2 AS P" -> "PVP1_ART / 2".
QString sinAlias(const QString &expresion);

// Builds the grid columns, the lists, the sort key and the direction, and
// writes DFormatoImprimir and DFormatoExcel of `modelo` per grid column.
// Ticked slots of width 0 give no grid column (their values still enter the
// statement). An unticked field is never the sort key: when the selected
// option's field is not ticked, the first ticked field is.
Preparacion Preparar_Columnas(Modelo &modelo, const Marcas &marcas);

// The totals boxes: one per ticked amount, in order; the rest hidden.
std::array<CajaTotal, MaxCantidades> Preparar_Totales(const Modelo &modelo, const Marcas &marcas);

// The printed width of a listing whose shown columns are `anchosTwips` wide:
// the right edge, in millimetres, of its last printed column. 9 (the left
// margin) plus column 0's width/50, then each later column's width/50 + 2,
// rounded half to even after each step.
int Anchura_Impresa(const QList<int> &anchosTwips);
// "Impresion en Vertical" up to 202, "Impresion en Horizontal" up to 284,
// "Fuera del area de impresion" beyond.
QString Orientacion(int anchura);
constexpr int MaxVertical = 202;
constexpr int MaxHorizontal = 284;

}  // namespace Listados
