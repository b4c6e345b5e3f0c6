#pragma once
// What a window implements to receive what a picker window hands back. Each
// picker calls the receiver set by the window that opened it, then unloads.

#include <QDate>
#include <QString>

// Receives the family chosen in the families window opened as a picker.
class ReceptorFamilia {
public:
    virtual ~ReceptorFamilia() = default;
    virtual void Recibir_Familia(const QString &nombre) = 0;
};

// The article picked in the article search dialog, converted as the asking
// window takes it.
struct ArticuloElegido {
    QString Codigo;       // COD_ART
    QString Descripcion;  // DES_ART
    // The text of the asking window's price box: "Facturas" and "FacturasAuto"
    // the price without VAT, "##0.00"; "Tickets" the price with VAT, "##0.00",
    // or "0" when that reads as zero; any other tag the price as stored. Empty
    // when the article has no price.
    QString Precio;
    // The price with VAT as stored (0 when the article has none).
    double PrecioIVA = 0;
    // The text of the VAT box: the article's rate, or the firm's default rate
    // when the article has none.
    QString Iva;
    // That rate rounded to a whole number.
    qint16 IvaEntero = 0;
    // "Tickets": the till accepts the line at once; otherwise the focus goes to
    // its units box.
    bool Aceptar = false;
};

// Receives the article picked in the article search dialog. The tag is the
// dialog's `Llamado`, and says where each value goes:
//  "Facturas"           sales editor: Command1_Click starts a line; TxtArticulo
//                       1 code, 2 description, 4 Precio, 6 Iva; focus to 3.
//  "FacturasAuto"       sales editor, its line already started with the code:
//                       TxtArticulo 2 description, 4 Precio, 6 Iva; focus to 3.
//  "Tickets"            shop till: TxtArticulo 1 code, 2 description, 4
//                       Precio, 6 Iva; AceptarArticuloManual_Click when
//                       Aceptar, else focus to 3.
//  "ImpresionEtiquetas" label printing: TxtProducto 0 code, 1 description,
//                       2 Precio; focus to 3.
//  "FRMNSERIE"          serial numbers: TxtCliente 8 code, 1 description;
//                       focus to CmdCliente 2.
//  "TPVBAR"             bar till: Insertar_Articulo(Codigo, Descripcion,
//                       PrecioIVA, IvaEntero).
// Other tags are never handed back.
class ReceptorArticulo {
public:
    virtual ~ReceptorArticulo() = default;
    virtual void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) = 0;
};

// What the sales-document editor (invoices) and the shop till hand the
// serial-number window when the user asks to assign serial numbers to the
// line being written (FrmNSerie::Asignar_A_Linea). The callers are not told
// what was assigned: they read the serials of a line from T_NSERIE.
struct LineaConSerie {
    QDate Fecha;       // the document's date: the units' date of sale
    qint32 Documento;  // COD_FACTV of the invoice or COD_FAC of the ticket
    qint32 Linea;      // ID of the invoice line or ID_ART of the ticket line
    QString Concepto;  // the line's concept, shown in the serial-number search
};

// What the purchase list hands the serial-number window to enter the units
// of the purchase invoice selected in it (FrmNSerie::Entrada_Compra).
struct CompraConSerie {
    QString NFACT;  // the supplier's own invoice number
    QDate Fecha;    // the invoice's date
};
